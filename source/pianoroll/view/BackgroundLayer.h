#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The bottom layer: the theme's background over the whole roll.
void paintBackgroundLayer (juce::Graphics& g, const RollPaintContext& context);
