#pragma once

#include "editor/HeaderButton.h"

// Right half of the header's follow/reveal segment: the piano roll's reveal
// mode (active notes highlighted during playback). Acts on the press.
class RevealButton : public HeaderButton
{
public:
    RevealButton();

    bool revealOn = false;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RevealButton)
};
