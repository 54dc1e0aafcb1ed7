#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// For a pressed curve segment: the ring that fills while the press waits
// to become a whole-note grab, then the anchors of the two points the drag
// moves.
void paintSegmentEditLayer (juce::Graphics& g, const RollPaintContext& context);

// How far the held segment press is on its way to a whole-note grab, 0 .. 1.
float segmentHoldProgress (const RollPaintContext& context) noexcept;
