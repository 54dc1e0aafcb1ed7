#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The ruler band under the header with the bar numbers, counted from the
// start bar (a fractional start bar labels bars with their beat, "2.3").
void paintRulerLayer (juce::Graphics& g, const RollPaintContext& context);

// The label of the bar line at beat b (a multiple of 4) for a start bar.
juce::String barLabel (int beat, double loopStartBar);
