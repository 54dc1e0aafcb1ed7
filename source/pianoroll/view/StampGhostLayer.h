#pragma once

// Two layers in one file: the ghost and its tooltip show one chord, found once.

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Stamp tool's chord under the pointer, translucent; while a stamp is
// dragged it shows the stretched chord that the release will place.
void paintStampGhostLayer (juce::Graphics& g, const RollPaintContext& context);

// The tooltip naming that chord and its length. A layer of its own, painted
// above the Chords panel: the pointer often rests near the panel, and the
// tooltip must not slip under it.
void paintStampTooltipLayer (juce::Graphics& g, const RollPaintContext& context);

// The tooltip's chord line, "C4 Maj7 (1st Inv) | 4.00b": unlike the roll's
// other pitch names it reads note 60 as C4.
juce::String stampChordText (const RollChords& chords, int root, double length);
