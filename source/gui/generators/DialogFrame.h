#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

// The look the generator dialogs share: the translucent panel with title,
// grip and hint, separator rules, selection and accent pills, rows of six
// quick-value cells, and a duration read-out at the sketch tempo.

// "125ms" below a second, else seconds with up to two decimals ("1.5s",
// "2.0s"), or one decimal from ten seconds on ("12.0s").
juce::String formatBeatDuration (double beats, double tempo);

void drawSelectionPill (juce::Graphics&, juce::Rectangle<float> area, bool selected, const juce::String& text);
void drawAccentPill (juce::Graphics&, juce::Rectangle<float> area, bool selected, const juce::String& text, juce::Colour accent);
// Panel, outline, title, grip and hint; large is the roomier layout.
void drawDialogPanel (juce::Graphics&, int width, int height, bool large, const juce::String& title,
                      const juce::String& hint, juce::Colour hintColour);
void drawSeparator (juce::Graphics&, int width, float y);

// The six cells of a quick-value row; none when the row has no area.
struct QuickValueRow
{
    juce::Rectangle<float> area;

    bool isEmpty() const noexcept { return area.getWidth() <= 0.0f || area.getHeight() <= 0.0f; }
    juce::Rectangle<float> cell (int index) const noexcept;
    // The cell under an integer mouse position, or -1.
    int hitTest (juce::Point<int> mouse) const noexcept;
    void paint (juce::Graphics&, const std::array<juce::String, 6>& labels, int selectedCell) const;
};

// A painted control's hit test: x <= mx < x + width, likewise for y.
bool paintedControlContains (juce::Rectangle<float> area, juce::Point<int> mouse) noexcept;
