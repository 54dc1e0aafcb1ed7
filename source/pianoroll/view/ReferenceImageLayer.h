#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/ImageOverlay.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/view/RollPaintContext.h"

// The reference image over the grid, at its place and scale.
void paintReferenceImageLayer (juce::Graphics& g, const RollPaintContext& context);

// Where the image lies on the roll: placed in beats and rows, and scaled by
// how far the zoom moved since it was placed.
juce::Rectangle<int> referenceImageArea (const ImageOverlay& overlay, const RollGeometry& geometry);
