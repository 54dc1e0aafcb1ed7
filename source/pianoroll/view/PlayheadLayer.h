#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The playhead over the note area while the sketch plays: halo, line and a
// small marker at the top, in the design's colour and opacity.
void paintPlayheadLayer (juce::Graphics& g, const RollPaintContext& context);
