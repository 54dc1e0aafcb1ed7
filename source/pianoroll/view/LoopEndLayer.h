#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The time after the timeline's end dimmed, its line and the loop flag.
void paintLoopEndLayer (juce::Graphics& g, const RollPaintContext& context);
