#pragma once

#include <juce_graphics/juce_graphics.h>

// One pointer event as the roll's handlers see it: the event's integer
// position as floats, the buttons and modifiers down, and the click count.
// Plain data, so handlers run in tests without a window.
struct RollPointer
{
    juce::Point<float> position;
    bool leftButton = false;
    bool rightButton = false;
    bool middleButton = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    int clickCount = 1;
};
