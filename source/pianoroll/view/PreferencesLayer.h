#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The Preferences panel over a veiled roll: the per-user settings of the
// right button, UI scale, follow wind-up, trackpad speed, timeline expansion
// and ghosts during playback, and the way into the shortcut editor.
void paintPreferencesLayer (juce::Graphics& g, const RollPaintContext& context);
