#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The expression lane at the bottom of the roll: its header with the open
// and close arrow, the tabs and the Strike/Release or Snap buttons; open, the
// time strip and the curve of the focus and selected notes on the Pressure,
// Slide and Pan tabs, or the velocity stems on the Velocity tab. Everything
// is placed through LaneGeometry, as the lane's presses are.
void paintExpressionLaneLayer (juce::Graphics& g, const RollPaintContext& context);
