#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// Every note of the view, clipped to the note area (and left of the
// playhead in reveal mode): the dashed baselines of curved notes, the bend
// overlay of pitch-wheel output, the notes with the selected ones on top,
// their points, end markers and end arrows, then the dashed parent curves of
// chopped notes. Only the notes the time index finds in view are visited.
void paintNotesLayer (juce::Graphics& g, const RollPaintContext& context);
