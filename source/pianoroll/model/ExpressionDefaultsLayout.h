#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

// Where the MPE Expression Defaults panel draws its controls, for a roll of
// a given size; the painter and the press share it.
struct ExpressionDefaultsLayout
{
    static constexpr float trackWidth = 158.0f;

    juce::Rectangle<float> panel, autoTab, manualTab, close;
    std::array<float, 3> rowY {};
    std::array<juce::Rectangle<float>, 3> sliders;      // the track's column of each row

    static float valueAt (juce::Rectangle<float> slider, float x) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, (x - slider.getX()) / trackWidth);
    }

    static ExpressionDefaultsLayout of (int rollWidth, int rollHeight)
    {
        ExpressionDefaultsLayout l;
        const auto x0 = (float) (rollWidth - 340) / 2.0f;
        const auto y0 = (float) (rollHeight - 310) / 2.0f;
        l.panel = { x0, y0, 340.0f, 310.0f };
        l.autoTab = { x0 + 24.0f, y0 + 50.0f, 142.0f, 28.0f };
        l.manualTab = { x0 + 174.0f, y0 + 50.0f, 142.0f, 28.0f };
        for (size_t i = 0; i < l.rowY.size(); ++i)
        {
            l.rowY[i] = y0 + 116.0f + 34.0f * (float) i;
            l.sliders[i] = { x0 + 114.0f, l.rowY[i], trackWidth, 20.0f };
        }
        l.close = { x0 + 130.0f, l.rowY[2] + 44.0f, 80.0f, 30.0f };
        return l;
    }
};
