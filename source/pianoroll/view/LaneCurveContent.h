#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/LaneGeometry.h"
#include "pianoroll/view/RollPaintContext.h"

// The content of the Pressure, Slide and Pan tabs: the value grid, the
// curves of the focus note and the selected notes (the focus note's points
// and handles on top), the lane's box and time range.
void paintLaneCurveContent (juce::Graphics& g, const RollPaintContext& context, const LaneGeometry& lane);
