#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// With the Perform tool: the recorded pitch path, the box of the note the
// release will place, a status pill saying what to do next and the pitch
// under the pointer with its cents.
void paintPerformOverlayLayer (juce::Graphics& g, const RollPaintContext& context);
