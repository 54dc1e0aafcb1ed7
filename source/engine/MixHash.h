#pragma once

#include <cstdint>

// A cheap integer mix whose low 16 bits look random for consecutive keys:
// what the join transitions and the ramp's random depths draw from, so that
// a seed gives the same result on every machine.
inline std::uint32_t mixHash16 (std::uint32_t key) noexcept
{
    key ^= key >> 16;
    key *= 0x45D9F3Bu;
    key ^= key >> 16;
    key *= 0x45D9F3Bu;
    return (key ^ (key >> 16)) & 0xFFFFu;
}
