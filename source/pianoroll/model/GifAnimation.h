#pragma once

#include <vector>

#include "files/images/GifFrame.h"

// The frames of an animated reference image and where its playback stands,
// timed on the roll's clock. Empty for a still image.
struct GifAnimation
{
    std::vector<GifFrame> frames;
    int frameIndex = 0;
    double elapsedMs = 0.0;    // time shown of the current frame, carried over
    double lastTickMs = 0.0;
};
