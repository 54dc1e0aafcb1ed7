#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// While a scan runs: "Analyzing... N%" with a progress bar, or what it
// waits for while its file is lent out, and the cancel button, whose
// rectangle it publishes (empty otherwise).
void paintScanProgressLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
