#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the Preferences panel's controls lie in a roll of a size; the
// painter draws there and the press handler tests the same places.
struct PreferencesLayout
{
    static constexpr float width = 380.0f, height = 610.0f, contentWidth = 324.0f;
    static constexpr float sliderMargin = 8.0f;

    PreferencesLayout (int rollWidth, int rollHeight)
        : x0 (((float) rollWidth - width) / 2.0f), y0 (((float) rollHeight - height) / 2.0f)
    {
    }

    float x0, y0;

    float left() const { return x0 + 28.0f; }
    juce::Rectangle<float> panel() const { return { x0, y0, width, height }; }
    juce::Rectangle<float> closeBox() const { return { x0 + 336.0f, y0 + 20.0f, 28.0f, 28.0f }; }
    juce::Rectangle<float> shortcutsButton() const { return { left(), y0 + 58.0f, contentWidth, 32.0f }; }
    float optionCentreY (int mode) const { return y0 + 144.0f + 42.0f * (float) mode; }
    juce::Rectangle<float> optionRow (int mode) const { return { x0 + 20.0f, y0 + 137.0f + 42.0f * (float) mode, 340.0f, 36.0f }; }
    juce::Rectangle<float> scaleButton (int i) const { return { x0 + 28.0f + 66.0f * (float) i, y0 + 250.0f, 60.0f, 26.0f }; }
    juce::Rectangle<float> scaleHit (int i) const { return scaleButton (i).withY (y0 + 251.0f); }
    juce::Rectangle<float> windUpButton (int i) const { return { x0 + 28.0f + 56.0f * (float) i, y0 + 310.0f, 50.0f, 26.0f }; }
    juce::Rectangle<float> windUpHit (int i) const { return windUpButton (i).withY (y0 + 311.0f); }
    float sliderTop() const { return y0 + 368.0f; }
    juce::Rectangle<float> trackpadSlider() const { return { left() - 8.0f, sliderTop() - 2.0f, 340.0f, 20.0f }; }
    // Everything the slider draws: its readout above, the knob, the end labels below.
    juce::Rectangle<float> trackpadSliderArea() const { return { left() - 10.0f, sliderTop() - 20.0f, contentWidth + 20.0f, 54.0f }; }
    float checkRowY (int row) const { return y0 + 404.0f + 42.0f * (float) row; }
    juce::Rectangle<float> checkRow (int row) const { return { left(), checkRowY (row), contentWidth, 17.0f }; }

    // The speed the slider gives at a pointer x: 1 at its left end, 5 at its
    // right, the margin on each side counting as the end.
    float speedAt (float x) const
    {
        const auto hit = trackpadSlider();
        const auto v = juce::jlimit (0.0f, 1.0f, (x - (hit.getX() + sliderMargin)) / (hit.getWidth() - 2.0f * sliderMargin));
        return 1.0f + 4.0f * v;
    }
};
