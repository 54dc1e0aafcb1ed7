/*
 * Lays out the Design panel as a 460x575 box centred on the roll. A running y goes down through
 * the theme tiles, the custom swatches, the bars shown once a slot is chosen, the sliders, the
 * playhead swatches and two switch rows. cover() is the panel without its corners, and
 * sliderStepArea() takes it away from the roll's area.
 */
#include "pianoroll/model/DesignPanelLayout.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/model/RollView.h"

namespace
{
constexpr float contentWidth = 420.0f;

// The hit rectangle of a switch row's track.
juce::Rectangle<float> switchHit (float left, float y) { return { left + 372.0f, y - 4.0f, 58.0f, 28.0f }; }
} // namespace

DesignPanelLayout layoutDesignPanel (int rollWidth, int rollHeight, int themeCount, bool slotChosen)
{
    DesignPanelLayout l;
    const auto x0 = (float) rollWidth / 2.0f - 230.0f;
    const auto y0 = (float) rollHeight / 2.0f - 287.5f;
    l.panel = { x0, y0, 460.0f, 575.0f };
    l.close = { x0 + 422.0f, y0 + 8.0f, 28.0f, 26.0f };
    const auto left = l.contentLeft();

    const auto tileWidth = (contentWidth - 32.0f) / 5.0f;
    const auto tileTop = y0 + 44.0f;
    // Only up to maxTiles tiles get rectangles, five to a row, and a negative count gives none.
    // With 7 themes, tile 6 sits at column 1 of row 1.
    const auto shown = std::min (std::max (themeCount, 0), DesignPanelLayout::maxTiles);
    for (int i = 0; i < shown; ++i)
        l.tiles.push_back ({ left + (float) (i % 5) * (tileWidth + 8.0f), tileTop + (float) (i / 5) * 68.0f, tileWidth, 60.0f });

    // The rows below make room for every theme, shown or not.
    l.themeSeparatorY = tileTop + (float) ((std::max (themeCount, 0) + 4) / 5) * 68.0f + 6.0f;
    // The separator lies below the tile rows, rounded up from themeCount / 5. With 7 themes, (7 +
    // 4) / 5 = 2 rows, so it sits 142 px below tileTop, and the custom heading sits 10 px below
    // the separator.
    auto y = l.themeSeparatorY + 10.0f;
    l.customHeadingY = y;
    y += 22.0f;

    const auto swatchWidth = (contentWidth - 24.0f) / 5.0f;
    for (size_t k = 0; k < l.customSwatches.size(); ++k)
        l.customSwatches[k] = { left + (float) k * (swatchWidth + 5.0f), y, swatchWidth, 28.0f };
    y += 34.0f;

    l.barsShown = slotChosen;
    if (slotChosen)
    {
        for (size_t b = 0; b < l.bars.size(); ++b)
            l.bars[b] = { left + 20.0f, y + 18.0f * (float) b, contentWidth - 20.0f, 14.0f };
        y += 54.0f;
    }
    y += 4.0f;

    l.layoutSeparatorY = y;
    y += 32.0f;
    const auto half = (contentWidth - 12.0f) / 2.0f;
    for (size_t s = 0; s < l.sliders.size(); ++s)
        l.sliders[s] = { left + (s % 2 == 0 ? 0.0f : half + 12.0f), y + (s < 2 ? 0.0f : 32.0f), half, 26.0f };
    y += 64.0f;

    l.playheadRowY = y;
    for (size_t j = 0; j < l.playheadSwatches.size(); ++j)
        l.playheadSwatches[j] = { left + 124.0f + 37.0f * (float) j + 1.0f, y, 35.0f, 16.0f };
    y += 22.0f;

    l.cleanUiRowY = y;
    l.cleanUiSwitch = switchHit (left, y);
    y += 26.0f;
    l.flatRowY = y;
    l.flatSwitch = switchHit (left, y);
    return l;
}

juce::RectangleList<int> DesignPanelLayout::cover() const
{
    // The panel is rounded inward to whole pixels and shrunk by the outline. Its two reduced
    // copies form a plus shape that leaves out a 13 px square at each corner.
    constexpr int corner = 12 + 1, outline = 1;
    const auto inner = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (panel.getX()), (int) std::ceil (panel.getY()),
                                                                (int) std::floor (panel.getRight()),
                                                                (int) std::floor (panel.getBottom()))
                           .reduced (outline);
    juce::RectangleList<int> plus;
    plus.add (inner.reduced (corner, 0));
    plus.add (inner.reduced (0, corner));
    return plus;
}

juce::RectangleList<int> DesignPanelLayout::sliderStepArea (DesignPanelState::Drag slider, juce::Rectangle<int> rollArea) const
{
    // The playhead's glow may reach left into the key strip; the grid's
    // lines, the notes and their points stay below the header, right of it.
    if (slider != DesignPanelState::Drag::playheadOpacity)
        rollArea = rollArea.withTrimmedLeft ((int) RollView::keyStripWidth).withTrimmedTop ((int) RollView::headerHeight);
    juce::RectangleList<int> area (rollArea);
    area.subtract (cover());
    // A knob reaches half its width past either end of its track.
    constexpr int knobOverhang = 7;
    // The tracks are added back after the subtraction, so a track and its knob's reach stay in the
    // area even though they lie inside the panel.
    for (const auto& track : sliders)
        area.add (track.getSmallestIntegerContainer().expanded (knobOverhang, 0));
    return area;
}
