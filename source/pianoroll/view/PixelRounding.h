#pragma once

// std::floor and std::ceil without SSE4.1 cost a function call each, and
// the canvas rounds layer positions millions of times a frame. These are
// for the small values of layer pixels and samples.
inline int floorToInt (float v) noexcept
{
    const auto i = (int) v;
    return i - (v < (float) i ? 1 : 0);
}

inline int ceilToInt (float v) noexcept
{
    const auto i = (int) v;
    return i + (v > (float) i ? 1 : 0);
}
