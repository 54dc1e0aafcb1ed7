#pragma once

#include "editor/HeaderButton.h"

// Record-arm in the header's transport group; shows an "MPE" badge while
// recording of MPE input is enabled.
class RecordButton : public HeaderButton
{
public:
    RecordButton();

    bool armed = false;
    bool mpeBadge = false;
    bool grouped = false;

    void paint (juce::Graphics& g) override;

private:
    void paintDot (juce::Graphics& g, float w, float h) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordButton)
};
