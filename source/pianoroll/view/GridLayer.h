#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The note area's row shading in 16-beat bands, the scale and predictor
// tints, the row, beat and bar lines, the sub-beat lines that fade in with
// the zoom, and the shade over the bars before the start bar.
void paintGridLayer (juce::Graphics& g, const RollPaintContext& context);

// The rectangle the row shading paints whole with opaque colours (empty when
// the theme's background is not opaque): what lies under it never shows.
juce::Rectangle<int> getRowShadingArea (const RollPaintContext& context);
