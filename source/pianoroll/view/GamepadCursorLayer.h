#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The game controller's pulsing crosshair with its pitch and beat, the label
// of a held A's move or length mode, and the trigger's selection box; shown
// once the controller has been used and while its cursor is active.
void paintGamepadCursorLayer (juce::Graphics& g, const RollPaintContext& context);
