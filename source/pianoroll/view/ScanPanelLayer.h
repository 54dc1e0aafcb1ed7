#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The SCAN panel, while the scanner holds a scan: the spectrogram's
// threshold, opacity and brightness, the Audio switch with its level, and
// Clear Scan. Its rectangle is empty while it is not drawn.
void paintScanPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
