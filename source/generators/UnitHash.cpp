#include "generators/UnitHash.h"

double unitHash (std::uint32_t key) noexcept
{
    std::uint32_t h = key;
    h ^= h >> 16;
    h *= 0x45D9F3Bu;
    h ^= h >> 16;
    h *= 0x45D9F3Bu;
    h ^= h >> 16;
    return (double) (h & 0xFFFFu) / 65535.0;
}
