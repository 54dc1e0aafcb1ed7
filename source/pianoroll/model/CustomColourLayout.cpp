/*
 * Lays out the Custom Colors panel from top to bottom with a running y. Each optional block, such
 * as the gradient's top and bottom buttons, the point swatches, the name field, the saved rows and
 * the placeholder, pushes everything below it down only when it is shown. The panel's height is
 * capped, but the rows are laid out in full and can run past it.
 */
#include "pianoroll/model/CustomColourLayout.h"

#include <algorithm>

juce::Rectangle<int> getCustomColorsPanelBounds (int rollWidth, int rollHeight, bool naming, int savedDesignCount)
{
    // For example, with no naming and 4 saved designs on a 500 px roll, min(480 + 100, 480) gives
    // 480.
    const auto h = std::min ((naming ? 504 : 480) + 25 * savedDesignCount, rollHeight - 20);
    return { (rollWidth - 300) / 2, (rollHeight - h) / 2, 300, h };
}

CustomColourLayout layoutCustomColours (const CustomColourLayoutInput& in)
{
    CustomColourLayout l;
    constexpr auto w = CustomColourLayout::contentWidth;
    constexpr auto half = 136.0f;
    l.panel = getCustomColorsPanelBounds (in.rollWidth, in.rollHeight, in.naming, in.savedDesignCount);
    const auto x = (float) l.panel.getX() + 12.0f;
    l.left = x;
    l.top = (float) l.panel.getY() + 12.0f;

    const auto squareTop = l.top + 26.0f;
    l.square = { x, squareTop, CustomColourLayout::squareSize, CustomColourLayout::squareSize };
    l.hueBar = { x + 178.0f, squareTop, 16.0f, CustomColourLayout::squareSize };

    auto y = squareTop + 180.0f;
    l.solid = { x, y, half, 20.0f };
    l.gradient = { x + 140.0f, y, half, 20.0f };
    l.topBottomShown = in.gradient;
    if (in.gradient)
    {
        y += 26.0f;
        l.topButton = { x, y, half, 20.0f };
        l.bottomButton = { x + 140.0f, y, half, 20.0f };
    }

    y += 26.0f;
    l.preview = { x, y, w, 18.0f };
    l.hexText = { x, y + 22.0f, w, 14.0f };
    const auto presetTop = y + 40.0f;
    // The presets form a grid 3 wide at a 94 px pitch; index 4 falls in column 1, row 1, at (x +
    // 94, presetTop + 36).
    for (size_t i = 0; i < l.presets.size(); ++i)
        l.presets[i] = { x + 94.0f * (float) (i % 3), presetTop + 36.0f * (float) (i / 3), 88.0f, 30.0f };

    y = presetTop + 74.0f;
    l.thicknessLabelY = y;
    l.thicknessStrip = { x, y, w, 21.0f };
    l.thicknessTrack = { x, y + 14.0f, w, 3.0f };
    l.thicknessToggle = { x + 226.0f, y + 21.0f, 50.0f, 16.0f };

    y += 21.0f + 22.0f;
    l.pointLabelY = y;
    l.pointAuto = { x + 192.0f, y, 40.0f, 14.0f };
    l.pointCustom = { x + 236.0f, y, 40.0f, 14.0f };
    y += 18.0f;
    l.pointSwatchesShown = in.notePointColour;
    if (in.notePointColour)
    {
        for (size_t k = 0; k < l.pointSwatches.size(); ++k)
            l.pointSwatches[k] = { x + 34.5f * (float) k + 1.0f, y, 32.5f, 14.0f };
        y += 18.0f;
    }

    y += 4.0f;
    l.savedLabelY = y;
    l.saveButton = { x + 234.0f, y - 1.0f, 42.0f, 16.0f };
    y += 18.0f;
    if (in.naming)
    {
        l.nameField = { x, y, w, 20.0f };
        l.okButton = { x + 238.0f, y + 2.0f, 36.0f, 16.0f };
        y += 24.0f;
    }
    for (int i = 0; i < in.savedDesignCount; ++i)
    {
        const auto rowY = y + 25.0f * (float) i;
        l.designRows.push_back ({ x, rowY, w, 22.0f });
        l.deleteBoxes.push_back ({ x + 258.0f, rowY + 4.0f, 14.0f, 14.0f });
    }
    y += 25.0f * (float) in.savedDesignCount;
    // The placeholder gets a rectangle only when there are no saved designs and no name is being
    // typed; otherwise it stays empty.
    if (in.savedDesignCount == 0 && ! in.naming)
    {
        l.placeholder = { x, y, w, 14.0f };
        y += 18.0f;
    }

    y += 4.0f;
    l.cancelButton = { x, y, 133.0f, 30.0f };
    l.applyButton = { x + 143.0f, y, 133.0f, 30.0f };
    return l;
}
