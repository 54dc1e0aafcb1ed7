#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

// The Create Custom Chord dialog: open from "+ Create" until Save, Cancel or
// a press outside it; reopened empty and centred.
struct CustomChordDialogState
{
    bool open = false;
    juce::String name;
    std::vector<int> intervals { 0 };
    bool allowInversions = true;
    juce::Point<float> dragOffset;
    bool titleDragging = false;
    juce::Point<float> lastDragPosition;

    void openEmpty()
    {
        *this = CustomChordDialogState();
        open = true;
    }

    // The root (0) never toggles; the others are removed or added, sorted.
    void toggleInterval (int interval);

    // A name and at least one interval above the root.
    bool canSave() const { return name.isNotEmpty() && intervals.size() >= 2; }
};
