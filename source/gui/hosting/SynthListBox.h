#pragma once

#include <functional>
#include <map>

#include <juce_gui_basics/juce_gui_basics.h>

#include "hosting/scan/SynthEntry.h"

// The rows of one tier panel: an accent bar, the synth's name, a "?" circle
// coloured by what the guide says, and a tag on the program's own synth.
// Acts on release: a click on a row's "?" reports the guide, elsewhere on
// the row its path.
class SynthListBox : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    std::function<void (const juce::File&)> onSelect;
    std::function<void (const juce::String& name, const juce::String& guide)> onGuide;

    juce::Array<SynthEntry> entries;
    juce::Colour colour { 0xff22c55e };
    float rowHeight = 28.0f;
    float nameFontSize = 13.0f;
    int hoveredRow = -1;
    // Row to its "?" circle, where the row was last painted.
    std::map<int, juce::Rectangle<float>> guideButtons;

    // The row under a y, or -1.
    int rowAt (float y) const;
    float rowTop (int row) const { return 2.0f + (float) row * (rowHeight + 2.0f); }

    // What a guide text's "?" is painted in.
    static juce::Colour badgeColourFor (const juce::String& guide);
    // The text shown for a synth nothing is known about.
    static juce::String unknownGuideFor (const juce::String& name);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void paintRow (juce::Graphics&, int row);
};
