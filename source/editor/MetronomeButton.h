#pragma once

#include "editor/HeaderButton.h"

// Metronome click on/off in the header's transport group. On its own it
// sits on one of two embedded background pictures; grouped, it shows the icon only.
class MetronomeButton : public HeaderButton
{
public:
    MetronomeButton();

    bool on = false;
    bool grouped = false;
    juce::Image onImage, offImage;

    void paint (juce::Graphics& g) override;

private:
    static juce::Path makeIcon();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeButton)
};
