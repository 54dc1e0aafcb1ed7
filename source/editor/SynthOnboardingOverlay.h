#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one-time explanation laid over the whole editor on the first visit of
// the sound-source view: a veil with a 540 x 490 panel on MPE compatibility,
// the built-in instruments and MPE routing, a "Got it" button and a
// "Don't show again" box. The editor owns the overlay's state (visible,
// ticked, fade) and calls these from its paintOverChildren and mouseDown.
class SynthOnboardingOverlay
{
public:
    static constexpr int panelWidth = 540;
    static constexpr int panelHeight = 490;

    enum class Hit
    {
        gotItButton,   // closes
        dontShowRow,   // the box or its label: flips the box
        panel,         // elsewhere on the panel: nothing
        outside        // the veil: closes
    };

    // Where a click at (x, y) of an editor of the given size lands.
    static Hit hitTest (float x, float y, int editorWidth, int editorHeight);

    static bool closes (Hit hit) { return hit == Hit::gotItButton || hit == Hit::outside; }

    // On closing: a ticked box turns the explanation off for good (saved).
    static void rememberChoice (bool dontShowAgain);

    // fade runs from 0.3 to 1 while the panel fades in and slides up 18 px.
    static void paint (juce::Graphics& g, int editorWidth, int editorHeight, float fade, bool dontShowTicked);

private:
    struct Column;
    static void paintPanel (juce::Graphics& g, juce::Rectangle<float> panel, float e);
    static void paintTexts (juce::Graphics& g, Column& column, float e);
    static void paintButtonAndBox (juce::Graphics& g, juce::Rectangle<float> panel, float e, bool ticked);
};
