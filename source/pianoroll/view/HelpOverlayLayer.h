#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The help overlay over the whole roll: the searchable command reference, or
// the shortcut editor's Keys and Modifiers tabs. Labels come from the current
// key bindings at every paint, so a rebinding shows at once.
void paintHelpOverlayLayer (juce::Graphics& g, const RollPaintContext& context);
