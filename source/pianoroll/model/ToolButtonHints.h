#pragma once

#include <juce_core/juce_core.h>

class KeyBindings;

// The status line's text while the pointer rests on a tool button: the
// tool's key as currently bound, what its clicks do (the Pencil's right
// click as the right-click mode has it) and, for the Stamp, its chord.
struct ToolButtonHintState
{
    int rightClickMode = 0;                   // 1 Quick Delete, else Context Menu
    juce::String chordFamily;
    juce::String chordName;
};

juce::String toolButtonHint (int tool, const KeyBindings& bindings, const ToolButtonHintState& state);
