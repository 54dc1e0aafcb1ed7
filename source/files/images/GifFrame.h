#pragma once

#include <juce_graphics/juce_graphics.h>

// One picture of an animated GIF as it shows on screen: the whole canvas
// after the frame was drawn (so stepping frames is a plain swap), and how
// long it stays.
struct GifFrame
{
    juce::Image image;
    int delayMs = 100;
};
