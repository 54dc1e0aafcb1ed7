#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

// Where the Link panel and its rows lie, for the painter and the press
// alike: one row per other instance, below the title.
struct LinkPanelLayout
{
    struct Row
    {
        juce::Rectangle<float> bounds, eye, miniature;
    };

    juce::Rectangle<float> panel, close;
    std::vector<Row> rows;

    static LinkPanelLayout of (int width, int others)
    {
        LinkPanelLayout layout;
        const auto w = (float) width;
        layout.panel = others > 0 ? juce::Rectangle<float> (w - 316.0f, 60.0f, 300.0f, 48.0f * (float) others + 60.0f)
                                  : juce::Rectangle<float> (w - 296.0f, 60.0f, 280.0f, 100.0f);
        const auto x = layout.panel.getX();
        layout.close = { x + layout.panel.getWidth() - 38.0f, 72.0f, 24.0f, 20.0f };
        for (int k = 0; k < others; ++k)
        {
            const auto y = 104.0f + 48.0f * (float) k;
            layout.rows.push_back ({ { x + 12.0f, y, 276.0f, 44.0f },
                                     { x + 20.0f, y + 14.0f, 20.0f, 16.0f },
                                     { x + 208.0f, y + 6.0f, 68.0f, 32.0f } });
        }
        return layout;
    }
};
