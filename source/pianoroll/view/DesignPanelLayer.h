#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

class CachedOverlay;

// The DESIGN panel over a veiled roll, while it is open: theme tiles, the
// Custom theme's colours with their H, S and B bars, the look sliders, the
// playhead swatches and the Clean UI and Flat Background switches.
void paintDesignPanelLayer (juce::Graphics& g, const RollPaintContext& context, CachedOverlay& cache);

// The part of the open DESIGN panel that hides the roll whole: the layers
// under the panel leave it unpainted. Empty while the panel is closed.
juce::RectangleList<int> getDesignPanelCover (const RollPaintContext& context);
