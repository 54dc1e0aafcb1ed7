#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The thin strip under the ruler: the play-start marker with its guide line,
// and the loop range chosen on the ruler.
void paintLoopStripLayer (juce::Graphics& g, const RollPaintContext& context);
