#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Left half of the header's follow/reveal segment. Shows the piano roll's
// follow mode: 0 is Off, any other mode shows as active. Acts on the press.
class FollowButton : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    FollowButton();

    int followMode = 0;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FollowButton)
};
