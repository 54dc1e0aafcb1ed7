/*
 * Copies the current theme's five colours into juce::Colour fields and records whether the theme
 * is light, which is what picks the secondary text colour.
 */
#include "pianoroll/view/RollColours.h"

#include "editor/ThemeManager.h"

RollColours::RollColours (const ThemeManager& theme)
{
    const auto& t = theme.getCurrentTheme();
    background = juce::Colour (t.background);
    header = juce::Colour (t.header);
    accent = juce::Colour (t.accent);
    note = juce::Colour (t.note);
    grid = juce::Colour (t.grid);
    light = isLightTheme (t);
}
