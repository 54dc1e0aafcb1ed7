#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The camera path and its points, under the notes: bright while the Point
// or Camera tool edits it, faint otherwise, hidden during playback.
void paintCameraPathLayer (juce::Graphics& g, const RollPaintContext& context);
