#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the synth and sampler pages share around their controls: the gridded
// background, the header bar with the product title, the page tabs and the
// filter's on/off tick. Both pages paint them the same way so switching
// between them does not jump.
namespace PageChrome
{
    void paintBackground (juce::Graphics& g, float w, float h);
    void paintHeaderBar (juce::Graphics& g, float w);
    // The title from x = 20 with the page's name after the product name;
    // returns the x where it ends.
    float paintTitle (juce::Graphics& g, const char* pageName);
    void paintTab (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool current);
    // The 13 x 13 tick at its top-left corner; answers its click area, 4 px
    // larger on every side.
    juce::Rectangle<float> paintTick (juce::Graphics& g, juce::Point<float> corner, bool on);
}
