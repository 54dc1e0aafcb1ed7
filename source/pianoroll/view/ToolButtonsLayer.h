#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The seven tool faces at the right of the header, the current tool's
// pressed. Each face's right edge lies 31 px into its 37-px cell, its bottom
// at y 40.
void paintToolButtonsLayer (juce::Graphics& g, const RollPaintContext& context);
