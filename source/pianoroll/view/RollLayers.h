#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// Paints the roll's layers bottom to top. Each layer is a function of its own
// file that draws one thing from the context; a new layer is one line here,
// at its place in the order.
void paintRollLayers (juce::Graphics& g, const RollPaintContext& context);
