#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ButtonPalette.h"

// The browser's bevelled text button: a lip under a face with a vertical
// gradient, a highlight and a shadow line, and a bold caption in the
// framework's own face. The face sinks by two pixels while pressed.
class BrowserBevelLF : public juce::LookAndFeel_V4
{
public:
    explicit BrowserBevelLF (ButtonPalette palette);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // The browser's two looks: the accent of the "Quick Scan" button and the
    // neutral one of the others.
    static ButtonPalette accentPalette();
    static ButtonPalette neutralPalette();

protected:
    ButtonPalette palette;
};

// The neutral look with a gear instead of the caption.
class BrowserGearLF : public BrowserBevelLF
{
public:
    BrowserGearLF() : BrowserBevelLF (neutralPalette()) {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
