#pragma once

#include "editor/HeaderButton.h"

// Audio output on/off in the header's transport group; the speaker icon is
// drawn in small icon units and scaled with the button's height.
class SoundButton : public HeaderButton
{
public:
    SoundButton();

    bool audioOn = true;
    bool grouped = false;

    void paint (juce::Graphics& g) override;

private:
    void paintSpeakerOn (juce::Graphics& g, const juce::AffineTransform& t, float s) const;
    void paintSpeakerMuted (juce::Graphics& g, const juce::AffineTransform& t, float s) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundButton)
};
