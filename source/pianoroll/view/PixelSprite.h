#pragma once

#include <cstdint>
#include <vector>

#include <juce_graphics/juce_graphics.h>

// A small picture ready to be stamped into a layer pixel by pixel: its
// premultiplied pixels and, per row, the span that is not transparent, so a
// stamp touches only what shows.
struct PixelSprite
{
    PixelSprite() = default;
    explicit PixelSprite (const juce::Image& picture);

    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;          // row after row, 0xAARRGGBB premultiplied
    std::vector<std::pair<int, int>> rowSpans;  // first and one past the last visible pixel
    // Per pixel, 256 minus its alpha, once for each channel: what a stamp
    // keeps of the pixel under it, ready for the blend.
    std::vector<std::uint16_t> keep;
};
