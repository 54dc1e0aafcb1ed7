#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the Camera Settings panel draws its controls, for a roll of a given
// size; the painter and the press share it.
struct CameraPanelLayout
{
    static constexpr float trackWidth = 304.0f;
    static constexpr float sliderMargin = 8.0f;     // the hit area reaches past each end of the track

    juce::Rectangle<float> panel, close, followRow;
    float left = 0.0f;
    float followY = 0.0f, smoothingLabelY = 0.0f, smoothingY = 0.0f, shakeLabelY = 0.0f, shakeY = 0.0f, noteY = 0.0f;
    juce::Rectangle<float> smoothingSlider, shakeSlider;

    // The value under the pointer: its place along the track.
    static float valueAt (juce::Rectangle<float> slider, float x) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, (x - (slider.getX() + sliderMargin)) / (slider.getWidth() - 2.0f * sliderMargin));
    }

    static CameraPanelLayout of (int rollWidth, int rollHeight)
    {
        CameraPanelLayout l;
        const auto x0 = (float) (rollWidth - 360) / 2.0f;
        const auto y0 = (float) (rollHeight - 340) / 2.0f;
        l.panel = { x0, y0, 360.0f, 340.0f };
        l.close = { x0 + 316.0f, y0 + 20.0f, 28.0f, 28.0f };
        l.left = x0 + 28.0f;
        l.followY = y0 + 62.0f;
        l.followRow = { l.left, l.followY, trackWidth, 17.0f };
        l.smoothingLabelY = l.followY + 48.0f;
        l.smoothingY = l.smoothingLabelY + 22.0f;
        l.shakeLabelY = l.smoothingY + 36.0f;
        l.shakeY = l.shakeLabelY + 22.0f;
        l.noteY = l.shakeY + 36.0f;
        l.smoothingSlider = sliderHit (l.left, l.smoothingY);
        l.shakeSlider = sliderHit (l.left, l.shakeY);
        return l;
    }

private:
    static juce::Rectangle<float> sliderHit (float left, float y) { return { left - sliderMargin, y - 2.0f, 320.0f, 20.0f }; }
};
