#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The toast over everything else: a dark rounded box in the middle of the
// roll with a bold title and a lighter subtitle, both shadowed, drifting up
// and fading with the toast.
void paintToastLayer (juce::Graphics& g, const RollPaintContext& context);
