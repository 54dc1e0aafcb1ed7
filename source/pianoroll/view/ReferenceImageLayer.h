#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The reference image over the grid, at its place and scale.
void paintReferenceImageLayer (juce::Graphics& g, const RollPaintContext& context);
