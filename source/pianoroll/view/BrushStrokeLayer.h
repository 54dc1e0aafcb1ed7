#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Brush tool's stroke while it is painted: the line through its samples,
// a dot at the pointer's end and the pitch there with its cents.
void paintBrushStrokeLayer (juce::Graphics& g, const RollPaintContext& context);

// The label at the stroke's end: the nearest note (halves away from zero)
// and its cents when they round to anything but 0, as "C5 +12¢".
juce::String brushPitchLabel (double pitch);
