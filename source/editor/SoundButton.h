#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Audio output on/off in the header's transport group; the speaker icon is
// drawn in small icon units and scaled with the button's height.
class SoundButton : public juce::Component,
                    public juce::SettableTooltipClient
{
public:
    SoundButton();

    bool audioOn = true;
    bool grouped = false;
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    // Acts on a release inside; the owner repaints after changing the state.
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintSpeakerOn (juce::Graphics& g, const juce::AffineTransform& t, float s) const;
    void paintSpeakerMuted (juce::Graphics& g, const juce::AffineTransform& t, float s) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundButton)
};
