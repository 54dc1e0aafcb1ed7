#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The Chords panel of the Stamp tool, near the roll's top-right corner, and
// over it the Create Custom Chord dialog when that is open. With another
// tool nothing is drawn and both rectangles are emptied.
void paintChordPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
