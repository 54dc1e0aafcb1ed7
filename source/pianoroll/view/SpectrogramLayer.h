#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

class AudioScanner;

// The scanner's state as one frame paints it.
RollScanView readScanView (AudioScanner& scanner);

// The scanned audio behind the notes: one column per analysis row from its
// beat to the next row's, each pitch row split in two half rows shaded from
// its level and its neighbour's; levels under the threshold stay clear.
void paintSpectrogramLayer (juce::Graphics& g, const RollPaintContext& context);

// While a scan runs: "Analyzing... N%" with a progress bar and the cancel
// button, whose rectangle it publishes (empty otherwise).
void paintScanProgressLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
