#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The first-start choice of the MIDI output mode: a dimmed veil over the
// whole editor with a 700 x 600 card holding two choice cards, MPE and Pitch
// Wheel. A press on a card reports the choice and nothing else; the owner
// stores it and removes the dialog. No close button, no keys: it stays until
// a card is chosen.
class ModeOnboardingDialog : public juce::Component
{
public:
    ModeOnboardingDialog() = default;

    static constexpr int cardWidth = 700;
    static constexpr int cardHeight = 600;

    // Raised with 0 (MPE card) or 1 (Pitch Wheel card), the output mode values.
    std::function<void (int mode)> onModeChosen;
    // Hit areas of the two cards as last painted (empty before the first paint).
    juce::Rectangle<float> mpeCardBounds;
    juce::Rectangle<float> pitchWheelCardBounds;
    bool hoverMpe = false;
    bool hoverPitchWheel = false;

    // For the owner's choice handler: the onboarding is done, so later
    // openings skip it. Saves the settings file.
    static void rememberOnboardingDone();

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    struct CardText;

    void paintFrame (juce::Graphics& g, float x0, float y0) const;
    void paintHeading (juce::Graphics& g, float x0, float y0) const;
    void paintCard (juce::Graphics& g, juce::Rectangle<float> card, juce::Colour base, bool hovered,
                    const CardText& text) const;
    static bool hits (juce::Rectangle<float> r, juce::Point<float> p);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeOnboardingDialog)
};
