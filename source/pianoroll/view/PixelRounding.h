#pragma once

#include <juce_graphics/juce_graphics.h>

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

// A distance in layer pixels far beyond any layer, yet small enough that
// every conversion to int stays defined. Notes may lie anywhere in time and
// bend by any amount; what reaches the canvas is held within it, and a value
// that is not a number at all lies at its far left or top.
constexpr float farPixel = 1.0e6f;

inline float clampPixel (float v) noexcept
{
    return v >= -farPixel ? (v <= farPixel ? v : farPixel) : -farPixel;
}

inline juce::Point<float> clampPixel (juce::Point<float> p) noexcept
{
    return { clampPixel (p.x), clampPixel (p.y) };
}
