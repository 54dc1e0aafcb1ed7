#pragma once

#include <array>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// "MIDI Routing": a veil over the whole editor with a 400 x 480 box in which
// the MIDI output and internal audio switches, the output mode and each
// mode's pitch-bend range are chosen. Everything is drawn in paint, which
// records the hit rectangles; every click changes its value and reports it
// at once through onChange, so closing never discards anything.
class RoutingDialog : public juce::Component
{
public:
    RoutingDialog();

    static constexpr int boxWidth = 400;
    static constexpr int boxHeight = 480;
    // The ranges offered in both modes, semitones.
    static constexpr std::array<int, 4> bendChoices { 2, 12, 24, 48 };

    // The values being edited, copied in from the processor by the owner.
    bool midiOutput = true;
    bool internalAudio = true;
    int mpeBendRange = 48;
    int outputMode = 0;       // OutputMode
    int wheelBendRange = 12;

    std::function<void()> onChange;
    std::function<void()> onClose;

    // Hit rectangles of the last paint.
    juce::Rectangle<float> boxBounds, closeBounds;
    std::array<juce::Rectangle<float>, 2> toggleBounds, modePillBounds;
    std::array<juce::Rectangle<float>, 4> bendPillBounds;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void paintToggleRow (juce::Graphics&, int index, float a, float b, bool on, const juce::String& label,
                         const juce::String& description);
    void paintModePills (juce::Graphics&, float x, float y);
    float paintBendSection (juce::Graphics&, float x0, float y0);
    void paintBendPills (juce::Graphics&, float x, float y, int selected, juce::Colour colour);
    // Applies the press to the values; false when it hit nothing.
    bool pressInsideBox (juce::Point<float> p);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingDialog)
};
