#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

class AudioScanner;

// The scanner's state as one frame paints it.
RollScanView readScanView (AudioScanner& scanner);

// The scanned audio behind the notes: one column per analysis row from its
// beat to the next row's, each pitch row split in two half rows shaded from
// its level and its neighbour's; levels under the threshold stay clear.
void paintSpectrogramLayer (juce::Graphics& g, const RollPaintContext& context);
