#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// One theme: five ARGB colours from which every panel derives the rest.
struct ThemeColours
{
    juce::String name;
    std::uint32_t background = 0;
    std::uint32_t header = 0;
    std::uint32_t accent = 0;
    std::uint32_t note = 0;
    std::uint32_t grid = 0;
};

// Light when the background's brightest channel is above half (128 or more);
// light themes get dark text and shades darker than the background.
bool isLightTheme (const ThemeColours& theme);
