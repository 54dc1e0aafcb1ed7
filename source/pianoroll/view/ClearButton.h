#pragma once

#include <juce_graphics/juce_graphics.h>

// The red "Clear ..." button at the foot of the image and scan panels.
void paintClearButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text);
