/*
 * Declares the header's play/pause button, which draws pause bars while playing is set and paints
 * no face of its own while grouped.
 */
#pragma once

#include "editor/HeaderButton.h"

// Local play/pause in the header's transport group.
class PlayButton : public HeaderButton
{
public:
    PlayButton();

    bool playing = false;
    bool grouped = false;

    void paint (juce::Graphics& g) override;

private:
    void paintPauseBars (juce::Graphics& g, float cx, float cy, float h) const;
    void paintPlayTriangle (juce::Graphics& g, float cx, float cy, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
};
