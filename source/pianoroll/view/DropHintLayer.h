#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// While files are dragged over the roll: the note area tinted and outlined in
// cyan, with "Drop MIDI File Here" in its middle.
void paintDropHintLayer (juce::Graphics& g, const RollPaintContext& context);
