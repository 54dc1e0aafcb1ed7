#pragma once

#include <juce_graphics/juce_graphics.h>

class ThemeManager;

// The roll's colours derived from the theme it is painted with.
struct RollColours
{
    explicit RollColours (const ThemeManager& theme);

    juce::Colour background, header, accent, note, grid;
    bool light = false;

    juce::Colour noteLight() const { return note.brighter (0.2f); }
    juce::Colour noteGlow() const { return note.brighter (0.5f).withAlpha (0.95f); }
    juce::Colour gridShade() const { return grid.brighter (0.15f); }
    juce::Colour gridLight() const { return grid.brighter (0.35f); }
    // Secondary text: dark grey on a light theme, light grey otherwise.
    juce::Colour secondaryText() const { return juce::Colour (light ? 0xff555555u : 0xffb0bec5u); }
};
