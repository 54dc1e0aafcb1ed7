#pragma once

#include <cstddef>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "files/images/GifFrame.h"
#include "files/images/ImageStop.h"

// A picture from outside the program (a chosen or dropped file): its bytes
// pick the decoder, never its name, so a GIF renamed ".png" still meets the
// GIF reader's limits. Every decoder checks the size its header declares
// before a pixel is made.
enum class ImageFileKind
{
    unknown,
    gif,
    png,
    jpeg,
    bmp
};

ImageFileKind sniffImageKind (const void* data, std::size_t size);

struct OutsideImage
{
    juce::Image image;                // the first (or only) picture
    std::vector<GifFrame> frames;     // a GIF's frames, two or more; else empty
    juce::String refusal;             // why nothing was made
};

// Decodes a picture held in memory; `image` is valid, or `refusal` says why
// not (in a sentence for the person who chose the file).
OutsideImage decodeOutsideImage (const void* data, std::size_t size, const ImageStop& stop = {});

// The same for a file, which must be a regular file within the size limit.
OutsideImage readOutsideImage (const juce::File& file, const ImageStop& stop = {});
