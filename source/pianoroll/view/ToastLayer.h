#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The roll's fading notice, centred over the note area.
void paintToastLayer (juce::Graphics& g, const RollPaintContext& context);
