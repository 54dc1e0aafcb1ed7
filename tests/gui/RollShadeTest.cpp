#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/RollFrame.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/DesignPanelLayout.h"
#include "pianoroll/model/RollView.h"
#include "editor/ThemeManager.h"

namespace
{
int channelDifference (juce::Colour p, juce::Colour q)
{
    return std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                       std::abs (p.getBlue() - q.getBlue()) });
}

// The largest channel difference over an area, leaving out one column.
int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int skippedColumn = -1)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (x != skippedColumn)
                largest = std::max (largest, channelDifference (a.getPixelAt (x, y), b.getPixelAt (x, y)));
    return largest;
}

void showEmptySketch (PianoRollEditor& roll, float scrollX, int height = 600)
{
    roll.setSize (1000, height);
    roll.model.panels.quickStartOpen = false;
    roll.model.design.gridOpacity = 1.0f;
    roll.model.view.scrollX = scrollX;
    roll.refreshFromStore();
}
} // namespace

// Past the timeline's end the roll is darkened. Where only the grid lies
// under the darkening the grid paints it in darkened colours itself; the
// picture must be the one the blended darkening gives, edge columns and
// grid lines included.
TEST (RollShade, PastTheEndTheGridShowsAsTheBlendedDarkeningShowsIt)
{
    for (const auto scrollX : { 0.0f, 0.37f, 2.81f })
    {
        NoteStore store;
        PianoRollEditor folded (store), blended (store);
        showEmptySketch (folded, scrollX);
        showEmptySketch (blended, scrollX);
        // The start marker's line over the darkened part keeps the grid from
        // darkening it, so this roll blends as before.
        const auto markerBeat = 40.0;
        blended.model.playback.playStartBeat = markerBeat;
        const auto markerColumn = (int) blended.getGeometry().beatToX (markerBeat);

        const auto endX = (int) std::ceil (folded.getGeometry().beatToX (16.0));
        ASSERT_LT (endX, markerColumn);
        const auto past = juce::Rectangle<int>::leftTopRightBottom (endX - 1, (int) RollView::headerHeight + 1,
                                                                   folded.getWidth(), folded.getHeight() - 40);
        const auto a = frameOf (folded), b = frameOf (blended);
        EXPECT_LE (largestDifference (a, b, past, markerColumn), 1) << "scrolled to " << scrollX;

        // And it is darkened: a row past the end is darker than before it.
        const auto y = past.getCentreY();
        EXPECT_LT (a.getPixelAt (past.getRight() - 5, y).getBrightness(), a.getPixelAt (endX - 30, y).getBrightness())
            << "scrolled to " << scrollX;
    }
}

// The open DESIGN panel over its veil lets less than a fortieth of the roll
// through, so the roll is not painted under it: inside the panel nothing of
// the roll shows, while its rounded corners still show the veiled roll.
TEST (RollShade, TheDesignPanelLetsTheRollThroughOnlyAtItsCorners)
{
    NoteStore empty, filled;
    {
        NoteStore::Transaction edit (filled, NoteStore::UndoStep::none);
        for (int pitch = 0; pitch < 128; ++pitch)
            edit.createNote (pitch, 0.0, 64.0);
    }
    PianoRollEditor bare (empty), covered (filled);
    for (auto* roll : { &bare, &covered })
    {
        showEmptySketch (*roll, 0.0f, 800);
        roll->model.panels.designPanelOpen = true;
    }
    const auto a = frameOf (bare), b = frameOf (covered);
    const auto panel = layoutDesignPanel (bare.getWidth(), bare.getHeight(), getThemeManager().getNumThemes(), false).panel;
    const auto box = panel.getSmallestIntegerContainer();

    EXPECT_EQ (largestDifference (a, b, box.reduced (14)), 0);
    // Two pixels in from each corner of the box, outside the rounded panel.
    for (const auto corner : { box.getTopLeft().translated (2, 2), box.getTopRight().translated (-3, 2),
                               box.getBottomLeft().translated (2, -3), box.getBottomRight().translated (-3, -3) })
        EXPECT_GT (channelDifference (a.getPixelAt (corner.x, corner.y), b.getPixelAt (corner.x, corner.y)), 4)
            << corner.toString();
}
