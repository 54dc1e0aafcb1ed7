#pragma once

#include <functional>

#include "pianoroll/menus/RollMenuItem.h"

class PianoRollEditor;

// Shows a roll menu asynchronously, attached to the roll so that it closes
// with it, at the mouse position or over a screen area. The result reaches
// `onResult` (with 0 for a dismissed menu) only while the roll exists.
void showRollMenu (PianoRollEditor& roll, const RollMenuItems& items,
                   std::function<void (PianoRollEditor&, int)> onResult,
                   juce::Rectangle<int> screenArea = {}, int minimumWidth = 0);
