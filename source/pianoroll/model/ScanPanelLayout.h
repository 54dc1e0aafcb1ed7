#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

// The SCAN panel's controls, in the top right corner of the note area. The
// press tests them against the rectangle the last frame painted the panel in.
struct ScanPanelLayout
{
    static constexpr float margin = 6.0f;

    juce::Rectangle<float> panel;
    std::array<juce::Rectangle<float>, 3> sliders;      // threshold, opacity, brightness
    juce::Rectangle<float> audioSwitch, levelSlider, clear;

    static juce::Rectangle<float> panelIn (juce::Rectangle<float> noteArea)
    {
        return { noteArea.getRight() - 148.0f, noteArea.getY() + 40.0f, 140.0f, 160.0f };
    }

    static ScanPanelLayout of (juce::Rectangle<float> panel)
    {
        ScanPanelLayout l;
        l.panel = panel;
        const auto x0 = panel.getX() + margin;
        const auto width = panel.getWidth() - 2.0f * margin;
        const auto y0 = panel.getY() + 20.0f;
        for (size_t k = 0; k < l.sliders.size(); ++k)
            l.sliders[k] = { x0, y0 + 10.0f + 28.0f * (float) k, width, 14.0f };
        l.audioSwitch = { x0, y0 + 89.0f, 28.0f, 14.0f };
        l.levelSlider = { x0 + 70.0f, y0 + 88.0f, width - 70.0f, 14.0f };
        l.clear = { x0, panel.getBottom() - 22.0f, width, 16.0f };
        return l;
    }

    float sliderValue (float x) const noexcept
    {
        return juce::jlimit (0.0f, 1.0f, (x - (panel.getX() + margin)) / (panel.getWidth() - 2.0f * margin));
    }
    float levelValue (float x) const noexcept
    {
        return juce::jlimit (0.0f, 1.0f, (x - levelSlider.getX()) / levelSlider.getWidth());
    }
};
