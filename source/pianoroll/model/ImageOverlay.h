#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/GifAnimation.h"

// The reference image laid over the notes, and where: its left edge in beats
// and its top row as a pitch, scaled against the zoom it was placed at, so it
// keeps its size in beats and rows when the view zooms.
struct ImageOverlay
{
    bool visible = false;
    juce::Image image;
    float opacity = 0.5f;
    float beat = 0.0f;                        // "Position X"
    float pitch = 60.0f;                      // "Position Y", 0 .. 127
    float scaleW = 1.0f;                      // 0.1 .. 5
    float scaleH = 1.0f;
    bool locked = true;
    float refZoomX = 2.0f;
    float refZoomY = 5.12f;
    // The panel's slider being dragged: 0 Opacity, 1 Position X, 2 Position Y,
    // 3 Scale W, 4 Scale H; -1 none.
    int sliderIndex = -1;
    // An animated GIF's frames; `image` is the one showing.
    GifAnimation animation;
};
