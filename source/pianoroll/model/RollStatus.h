#pragma once

#include <juce_core/juce_core.h>

// What the status line says besides the current tool's own hint. The pointer
// and key handlers write both; the first non-empty one wins.
struct RollStatus
{
    juce::String hoverStatusText;             // the control under the pointer
    juce::String toolSwitchText;              // set by a tool key, cleared by the next move
    juce::String statusMessage;               // note-area context, such as the bend-range warning
};
