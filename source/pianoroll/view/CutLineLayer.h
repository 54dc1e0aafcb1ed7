#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Cut tool's stroke while it is dragged.
void paintCutLineLayer (juce::Graphics& g, const RollPaintContext& context);
