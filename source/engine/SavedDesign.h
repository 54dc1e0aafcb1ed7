#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// One note design the user saved from the Custom Colors panel. The processor
// keeps the list in its saved state; the roll works on a copy while an
// editor is open.
struct SavedDesign
{
    juce::String name { "Design" };
    std::uint32_t colA = 0xFF22C55E;
    std::uint32_t colB = 0xFF16A34A;
    bool grad = false;
};
