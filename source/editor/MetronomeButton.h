#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Metronome click on/off in the header's transport group. On its own it
// sits on one of two embedded background pictures; grouped, it shows the icon only.
class MetronomeButton : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    MetronomeButton();

    bool on = false;
    bool grouped = false;
    std::function<void()> onClick;
    juce::Image onImage, offImage;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    // Acts on a release inside; the owner repaints after changing the state.
    void mouseUp (const juce::MouseEvent& e) override;

private:
    static juce::Path makeIcon();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeButton)
};
