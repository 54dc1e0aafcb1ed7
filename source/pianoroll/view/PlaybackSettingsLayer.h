#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The header's settings row: the tools menu button, "Start At Bar:" and
// "Loop:" with their arrows, and the "Playback:" and "Space:" switches.
// Publishes the rectangle of every control it draws.
void paintPlaybackSettingsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);

// "2" for a whole value, "2.25" otherwise.
juce::String headerValueText (double value);
