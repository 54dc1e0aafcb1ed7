#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Stamp tool's chord under the pointer, translucent, with a tooltip
// naming the chord and its length; while a stamp is dragged it shows the
// stretched chord that the release will place.
void paintStampGhostLayer (juce::Graphics& g, const RollPaintContext& context);
