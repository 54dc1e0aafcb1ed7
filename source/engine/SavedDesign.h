#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// One note design the user saved in the DESIGN panel: a name, the two note
// colours (ARGB) and whether the note is drawn as a gradient between them.
// The defaults are the ones a "Design" element without attributes reads as.
struct SavedDesign
{
    juce::String name { "Design" };
    std::uint32_t colA = 0xFF22C55E;
    std::uint32_t colB = 0xFF16A34A;
    bool grad = false;

    bool operator== (const SavedDesign& other) const
    {
        return name == other.name && colA == other.colA && colB == other.colB && grad == other.grad;
    }
    bool operator!= (const SavedDesign& other) const { return ! (*this == other); }
};
