#pragma once

#include <optional>

#include <juce_core/juce_core.h>

#include "engine/Lane.h"
#include "pianoroll/model/RollStatus.h"

class KeyBindings;

// Every text of the roll's status line, built in one place so that the words
// and separators stay alike across tools.

// What the current tool's hint depends on besides the tool.
struct ToolHintState
{
    int tool = 0;                             // RollTool
    int rightClickMode = 0;                   // 1 Quick Delete, else Context Menu
    juce::String key;                         // the tool's shortcut key, upper case; may be empty
    juce::String chordFamily;                 // Stamp: the family's name
    juce::String chordName;                   // Stamp: the current chord's name
    bool performRecording = false;
    std::optional<Lane> performLane;          // the lane the wheel drives while performing
    double performLaneValue = 0.0;            // 0 .. 1
};

// The status line's text and which tool's image goes with it (-1: none).
struct StatusHint
{
    juce::String text;
    int iconTool = -1;
};

// The upper-cased key bound to the tool's shortcut; empty for tools without
// one (Perform, Camera) or without a key.
juce::String toolShortcutKey (int tool, const KeyBindings& bindings);

// What the current tool does, with its key.
juce::String toolStatusText (const ToolHintState& state);

// The hover text first (no image), then the note area's context (the
// tool's image), then the tool-switch text (the Point,
// Brush or else Pencil image), then the current tool's own hint and image.
StatusHint makeStatusHint (const RollStatus& status, const ToolHintState& state);
