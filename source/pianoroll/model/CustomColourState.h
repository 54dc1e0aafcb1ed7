#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// The Custom Colors panel of one note: the design being edited (colours
// reach the notes only through Apply), the picker's position, the name being
// typed for a saved design and the control a press is dragging.
struct CustomColourState
{
    static constexpr int maxNameLength = 20;

    bool open = false;
    int noteId = -1;
    std::uint32_t colourA = 0xff22c55e;
    std::uint32_t colourB = 0xff16a34a;
    bool gradient = false;
    bool editBottom = false;            // the picker edits colour B
    float hue = 0.0f;
    float saturation = 0.0f;
    float brightness = 0.0f;

    bool naming = false;
    juce::String nameText;

    enum class Drag
    {
        none,
        square,
        hue,
        thickness
    };
    Drag drag = Drag::none;

    std::uint32_t editedColour() const noexcept { return editBottom ? colourB : colourA; }
};
