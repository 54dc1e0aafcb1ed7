#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Stamp tool's chord under the pointer, translucent, with a tooltip
// naming the chord and its length; while a stamp is dragged it shows the
// stretched chord that the release will place.
void paintStampGhostLayer (juce::Graphics& g, const RollPaintContext& context);

// The tooltip's chord line, "C4 Maj7 (1st Inv) | 4.00b": unlike the roll's
// other pitch names it reads note 60 as C4.
juce::String stampChordText (const RollChords& chords, int root, double length);
