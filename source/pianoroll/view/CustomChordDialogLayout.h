#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/CustomChordDialogState.h"

// Where the Create Custom Chord dialog and its controls lie in a roll of
// width x height: 340 x 360, centred plus its drag offset, kept inside.
struct CustomChordDialogLayout
{
    struct Key
    {
        juce::Rectangle<float> bounds;
        int interval = 0;
        bool black = false;
    };

    juce::Rectangle<float> bounds;
    juce::Rectangle<float> nameField, checkBox, cancelButton, saveButton;
    std::vector<Key> keys;   // the black keys first: they lie over the white ones

    static CustomChordDialogLayout compute (const CustomChordDialogState& dialog, int width, int height);

    // The interval of the key under p, or -1.
    int keyAt (juce::Point<float> p) const;
};
