#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The snap guide of the Point and Cut tools, over the notes.
void paintSnapGuideLayer (juce::Graphics& g, const RollPaintContext& context);
