#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "files/images/GifFrame.h"
#include "files/images/ImageLimits.h"
#include "files/images/ImageStop.h"

// Our own reader of GIF87a and GIF89a files, for the animated reference
// image: the framework's loader gives only the first picture. Every frame is
// composed onto a canvas the size of the logical screen, honouring the
// graphic-control extension's delay, transparency and disposal, and handed
// out as a full copy of that canvas.
//
// A few hundred bytes can declare thousands of full-screen frames, so the
// file's structure is walked first, without decompressing anything, and a
// file over one of the limits below is refused whole with a message before
// any pixel is made. A file that is merely damaged keeps the frames decoded
// before the damage.
struct GifLimits
{
    // Every composed frame plus the canvas and its saved copy.
    std::size_t maxPixelBytes = maxImagePixelBytes;
    int maxFrames = 4096;
};

// Larger files are refused before they are read into memory.
constexpr std::int64_t maxGifFileBytes = maxImageFileBytes;

// Appends the frames; true when at least one was made. False without a
// refusal for data that is no GIF (or yields no frame); false with a
// refusal (when asked for) for a GIF over the limits, which adds nothing.
// A stop ends it between frames, with none added.
bool decodeGif (std::vector<GifFrame>& frames, const void* data, std::size_t size,
                juce::String* refusal = nullptr, const GifLimits& limits = {}, const ImageStop& stop = {});

// The destination rows of an interlaced image of `height` rows, in the order
// its rows are stored: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
std::vector<int> makeInterlacedRowOrder (int height);

// Decompresses LZW codes (least significant bit first) into colour indices,
// appending to `indices` until it holds `maxCount`, the end code comes, the
// bytes run out or thousands of clear codes have come with no pixel between
// them. `minCodeSize` must lie in 2..11.
void decodeLzw (const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& indices, int minCodeSize,
                std::size_t maxCount);
