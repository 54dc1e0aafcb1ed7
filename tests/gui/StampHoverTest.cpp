#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "pianoroll/RollTestSketch.h"
#include "pianoroll/RollTypes.h"

using rollTestSketch::centreOf;

TEST (StampHover, TheSoundingChordPreviewFollowsThePointerFromRowToRow)
{
    RollTestRig rig;
    rig.roll.chordPreviewSettings = []
    {
        ChordPreviewSettings settings;
        settings.intervals = { 0, 4, 7 };
        return settings;
    };
    rig.roll.model.tools.currentTool = stampTool;
    RollMouse mouse (rig.roll);
    rig.keyboard->spaceDown = true;
    ASSERT_TRUE (rig.press (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, ' '));
    ASSERT_TRUE (rig.roll.model.chordPreview.playing);
    ASSERT_EQ (RollTestRig::noteOns (rig.takePreviews()).size(), 3u);
    // Wherever the chord began (the desktop's pointer), it comes to the row under the pointer.
    mouse.move (300.0f, centreOf (60));
    rig.takePreviews();
    EXPECT_EQ (rig.roll.model.chordPreview.root, 60);

    // Within the row nothing is sent; onto another row the chord moves there.
    mouse.move (320.0f, centreOf (60) + 3.0f);
    EXPECT_TRUE (rig.takePreviews().empty());
    mouse.move (320.0f, centreOf (62));
    const auto moved = rig.takePreviews();
    int offs = 0;
    for (const auto& m : moved)
        offs += m.isNoteOff() ? 1 : 0;
    EXPECT_EQ (offs, 3);
    const auto ons = RollTestRig::noteOns (moved);
    ASSERT_EQ (ons.size(), 3u);
    EXPECT_EQ (ons[0].second, 62);
    EXPECT_EQ (ons[1].second, 66);
    EXPECT_EQ (rig.roll.model.chordPreview.root, 62);
    EXPECT_EQ (rig.roll.model.chordPreview.notes.size(), 3u);

    // Silent, a move sends nothing.
    rig.keyboard->spaceDown = false;
    rig.roll.timerCallback();
    rig.takePreviews();
    mouse.move (320.0f, centreOf (64));
    EXPECT_TRUE (rig.takePreviews().empty());
}

// With the pointer just left of the Chords panel, the chord's tooltip
// reaches over the panel and is drawn on top of it: its text shows there.
TEST (StampHover, TheChordTooltipIsDrawnAboveTheChordsPanel)
{
    RollTestRig rig;
    rig.roll.model.tools.currentTool = stampTool;
    rig.roll.createComponentSnapshot (rig.roll.getLocalBounds());
    const auto panel = rig.roll.paintedControls.chordPanel.panelBounds;
    ASSERT_FALSE (panel.isEmpty());

    RollMouse mouse (rig.roll);
    const juce::Point<float> pointer (panel.getX() - 30.0f, panel.getY() + 80.0f);
    mouse.move (100.0f, 300.0f);
    const auto away = rig.roll.createComponentSnapshot (rig.roll.getLocalBounds());
    mouse.move (pointer.x, pointer.y);
    const auto near = rig.roll.createComponentSnapshot (rig.roll.getLocalBounds());

    // The part of the tooltip's box (18 px right of the pointer, 46 .. 4 px
    // above it) that lies inside the panel.
    int changed = 0;
    for (int y = (int) pointer.y - 44; y < (int) pointer.y - 6; ++y)
        for (int x = (int) panel.getX() + 2; x < (int) panel.getX() + 60; ++x)
        {
            const auto a = away.getPixelAt (x, y), b = near.getPixelAt (x, y);
            changed += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                               + std::abs (a.getBlue() - b.getBlue()) > 90 ? 1 : 0;
        }
    EXPECT_GT (changed, 20);
}
