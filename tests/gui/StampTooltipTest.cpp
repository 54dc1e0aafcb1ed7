#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/CreatedEditorRig.h"
#include "pianoroll/RollTypes.h"

// With the pointer just left of the Chords panel, the chord's tooltip
// reaches over the panel and is drawn on top of it: its text shows there.
TEST (StampHover, TheChordTooltipIsDrawnAboveTheChordsPanel)
{
    CreatedEditorRig rig;
    auto& roll = rig.roll();
    roll.model.tools.currentTool = stampTool;
    roll.createComponentSnapshot (roll.getLocalBounds());
    const auto panel = roll.paintedControls.chordPanel.panelBounds;
    ASSERT_FALSE (panel.isEmpty());

    const juce::Point<float> pointer (panel.getX() - 30.0f, panel.getY() + 80.0f);
    const auto away = rig.fromRoll (100.0f, 300.0f);
    rig.mouse->move (away.x, away.y);
    const auto before = roll.createComponentSnapshot (roll.getLocalBounds());
    const auto near = rig.fromRoll (pointer.x, pointer.y);
    rig.mouse->move (near.x, near.y);
    const auto after = roll.createComponentSnapshot (roll.getLocalBounds());

    // The part of the tooltip's box (18 px right of the pointer, 46 .. 4 px
    // above it) that lies inside the panel.
    int changed = 0;
    for (int y = (int) pointer.y - 44; y < (int) pointer.y - 6; ++y)
        for (int x = (int) panel.getX() + 2; x < (int) panel.getX() + 60; ++x)
        {
            const auto a = before.getPixelAt (x, y), b = after.getPixelAt (x, y);
            changed += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                               + std::abs (a.getBlue() - b.getBlue()) > 90 ? 1 : 0;
        }
    EXPECT_GT (changed, 20);
}
