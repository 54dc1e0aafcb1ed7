#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The header's page toggle between the piano roll and the sound-source view.
// The label names the other view. A right press asks to unload the sound
// source and never counts as a click, even when released inside.
class SynthTabButton : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    SynthTabButton();

    juce::String label { "SYNTH" };
    std::function<void()> onClick;
    std::function<void (const juce::MouseEvent&)> onRightClick;

    void setLabel (const juce::String& newLabel);

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintLabel (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthTabButton)
};
