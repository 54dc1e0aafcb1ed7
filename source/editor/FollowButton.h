#pragma once

#include "editor/HeaderButton.h"

// Left half of the header's follow/reveal segment. Shows the piano roll's
// follow mode: 0 is Off, any other mode shows as active. Acts on the press.
class FollowButton : public HeaderButton
{
public:
    FollowButton();

    int followMode = 0;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FollowButton)
};
