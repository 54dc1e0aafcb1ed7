#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The Link and "?" corner buttons (hidden under the quick-start overlay,
// their rectangles kept) and the small help button at the lower left.
void paintCornerButtonsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
