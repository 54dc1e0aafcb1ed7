#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// Paints the roll's layers bottom to top. Each layer is a function of its own
// file that draws one thing from the context; a new layer is one line here,
// at its place in the order. The layers that draw controls publish their
// rectangles into `controls`; the others leave it alone.
void paintRollLayers (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
