#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

struct RollPaintedControls;

// The reminder at the foot of the note area while the computer keyboard
// plays notes: its letter keys no longer choose tools. Hidden under the help,
// the DESIGN panel, the quick-start card and Preferences.
void paintKeyboardBannerLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
