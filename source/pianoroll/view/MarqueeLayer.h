#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The rubber band of a box selection, over the notes.
void paintMarqueeLayer (juce::Graphics& g, const RollPaintContext& context);
