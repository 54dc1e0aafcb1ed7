#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Local play/pause in the header's transport group.
class PlayButton : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    PlayButton();

    bool playing = false;
    bool grouped = false;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    // Acts on a release inside; the owner repaints after changing the state.
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintPauseBars (juce::Graphics& g, float cx, float cy, float h) const;
    void paintPlayTriangle (juce::Graphics& g, float cx, float cy, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
};
