#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The bottom layer: the theme's background over the roll, except where the
// row shading paints over it whole.
void paintBackgroundLayer (juce::Graphics& g, const RollPaintContext& context);
