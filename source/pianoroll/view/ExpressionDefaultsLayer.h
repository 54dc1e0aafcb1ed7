#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The MPE Expression Defaults panel over a veiled roll, while open: the
// Auto and Manual tabs and the pressure, slide and pan new notes start from.
void paintExpressionDefaultsLayer (juce::Graphics& g, const RollPaintContext& context);
