/*
 * Turns a key into a fraction by dividing mixHash16's result by 65535.
 */
#include "generators/UnitHash.h"

#include "engine/MixHash.h"

double unitHash (std::uint32_t key) noexcept
{
    return (double) mixHash16 (key) / 65535.0;
}
