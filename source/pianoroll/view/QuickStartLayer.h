#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The quick-start card above the "?" button: seven tabs of hints that name
// the keys bound now, and the "Show on startup" check box. Stores the card's
// rectangle (empty while it is shut) for its presses.
void paintQuickStartLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);
