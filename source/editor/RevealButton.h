#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Right half of the header's follow/reveal segment: the piano roll's reveal
// mode (active notes highlighted during playback). Acts on the press.
class RevealButton : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    RevealButton();

    bool revealOn = false;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RevealButton)
};
