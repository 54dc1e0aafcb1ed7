#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/hosting/SynthListBox.h"

// One compatibility tier of the synth browser: a titled, rounded box with
// the row count and an optional warning, its rows in a vertically scrolling
// viewport.
class TierPanel : public juce::Component
{
public:
    TierPanel();

    juce::String title;
    juce::String warning;
    juce::Colour colour { 0xff22c55e };
    SynthListBox list;
    juce::Viewport viewport;

    void setEntries (const juce::Array<SynthEntry>& entries);

    void paint (juce::Graphics&) override;
    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TierPanel)
};
