#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The reference image's IMAGE settings panel; its rectangle is empty while
// no image is shown.
void paintImageOverlayPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
