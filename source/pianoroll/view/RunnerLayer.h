#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// While the sketch plays, a small figure runs along the focus note's pitch
// curve at the playhead, leaning with its slope, in the note's colour.
// Hidden unless switched on; drawn over the notes and the playhead.
void paintRunnerLayer (juce::Graphics& g, const RollPaintContext& context);
