#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The piano keys at the left edge, lit for the keys a press, the playhead or
// the built-in synthesizer sounds, with their names where they fit.
void paintKeyStripLayer (juce::Graphics& g, const RollPaintContext& context);
