#pragma once

#include <memory>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "editor/ThemeColours.h"

// The process-wide theme table: 13 built-in themes and a last, editable
// "Custom" one, plus the current choice. Derived colours are computed on
// every call, so a theme change needs no notification. Message thread only.
// Nothing here is kept in the settings file; the choice and the Custom
// colours travel in the processor's saved state as the "Theme" element.
class ThemeManager
{
public:
    ThemeManager();

    int getCurrentIndex() const { return currentIndex; }
    const ThemeColours& getCurrentTheme() const { return themes[(size_t) currentIndex]; }
    int getCustomIndex() const { return (int) themes.size() - 1; }
    int getNumThemes() const { return (int) themes.size(); }
    // The theme at index, clamped into the table.
    const ThemeColours& getTheme (int index) const;

    void setCurrentIndex (int index);
    void copyThemeToCustom (int index);
    // Slots: 0 background, 1 header, 2 accent, 3 note, 4 grid.
    void setCustomColour (int slot, std::uint32_t argb);

    std::unique_ptr<juce::XmlElement> createThemeXml() const;
    // Applies a "Theme" element of a saved state.
    void readThemeXml (const juce::XmlElement& theme);

    juce::Colour getBackgroundColour() const;
    juce::Colour getAccentColour() const;
    juce::Colour getSurfaceColour() const;
    juce::Colour getRaisedSurfaceColour() const;
    juce::Colour getPanelColour() const;
    juce::Colour getBorderColour() const;
    juce::Colour getTextColour() const;
    juce::Colour getSecondaryTextColour() const;
    juce::Colour getDimTextColour() const;
    juce::Colour getNoteColour() const;
    juce::Colour getNoteLightColour() const;

private:
    bool isLight() const { return isLightTheme (getCurrentTheme()); }
    ThemeColours& custom() { return themes.back(); }

    std::vector<ThemeColours> themes;
    int currentIndex = 0;
};

ThemeManager& getThemeManager();

// Colours of the piano roll and its note painters, from the current theme.
juce::Colour getRollBackground();
juce::Colour getRollNoteColour();
