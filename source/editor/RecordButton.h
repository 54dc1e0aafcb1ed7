#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Record-arm in the header's transport group; shows an "MPE" badge while
// recording of MPE input is enabled.
class RecordButton : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    RecordButton();

    bool armed = false;
    bool mpeBadge = false;
    bool grouped = false;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    // Acts on a release inside; the owner repaints after changing the state.
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintDot (juce::Graphics& g, float w, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordButton)
};
