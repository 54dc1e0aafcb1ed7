#pragma once

#include <juce_graphics/juce_graphics.h>

// The hue, saturation and brightness bars of the DESIGN panel's colour
// editor. The panel owns the context; each bar draws its letter, its
// gradient column by column, an outline and a marker at its value, hands
// back the bar's rectangle and moves the context one row down.
struct ColourBarsContext
{
    juce::Graphics& g;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;         // of the whole row, letter included
    float height = 0.0f;
    // The colour being edited.
    float editHue = 0.0f;
    float editSaturation = 0.0f;
    float editBrightness = 0.0f;
};

void paintHueBar (ColourBarsContext& context, juce::Rectangle<float>& barBounds, float value);
void paintSaturationBar (ColourBarsContext& context, juce::Rectangle<float>& barBounds, float value);
void paintBrightnessBar (ColourBarsContext& context, juce::Rectangle<float>& barBounds, float value);
