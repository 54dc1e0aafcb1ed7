/*
 * Checks the expression lane on a LaneTestRoll. It covers the block rectangles for each tab and
 * open state, the mapping between lane values or velocities and y, and the grid step. It also
 * covers which velocity stems show for stacked and chopped notes, and the pixel tolerances of stem
 * and handle hits. Each test adds notes, refreshes the roll where edits go through storeEdit, and
 * reads results from lane().
 */
#include <gtest/gtest.h>

#include "pianoroll/input/LaneHitTests.h"
#include "pianoroll/model/VelocityStems.h"
#include "pianoroll/LaneTestRoll.h"
#include "support/StoreEdit.h"

using rollTestSketch::xOf;

TEST (LaneGeometry, BlockRectanglesFollowTheTabAndTheHeight)
{
    struct Case
    {
        bool open;
        ExpressionTab tab;
        float top, rulerY, contentY, statusOffset;
    };
    // A 1000 x 650 roll with a 200 px lane.
    const Case cases[] {
        { false, Lane::pressure, 616.0f, 650.0f, 668.0f, 100.0f },
        { true, ExpressionTab::velocity(), 416.0f, 450.0f, 450.0f, 572.0f },
        { true, Lane::pressure, 398.0f, 432.0f, 450.0f, 452.0f },
        { true, Lane::pan, 398.0f, 432.0f, 450.0f, 452.0f },
    };
    // Open, the content ends at the roll's bottom (650 − 200 = 450) with the 18 px ruler above it,
    // except on the velocity tab, where the ruler overlaps the content's top. Closed, the ruler
    // starts at 650 and the content follows at 668. In every case the block's top is 34 px above
    // the ruler.
    for (const auto& c : cases)
    {
        LaneTestRoll roll (c.tab, 200);
        roll.model.lane.expanded = c.open;
        const auto lane = roll.lane();
        EXPECT_EQ (lane.getTop(), c.top) << "case " << (&c - cases);
        EXPECT_EQ (lane.getRulerBounds(), juce::Rectangle<float> (40.0f, c.rulerY, 960.0f, 18.0f)) << "case " << (&c - cases);
        EXPECT_EQ (lane.getContentBounds(), juce::Rectangle<float> (40.0f, c.contentY, 960.0f, 200.0f)) << "case " << (&c - cases);
        EXPECT_EQ (roll.model.lane.statusLineOffset(), c.statusOffset) << "case " << (&c - cases);
    }
}

TEST (LaneGeometry, ValueZeroSitsAnEleventhAboveTheBottomAndTheStripBelowReadsZero)
{
    const juce::Rectangle<float> r (40.0f, 450.0f, 960.0f, 220.0f);
    // The 220 px rectangle ends at 670. Value 0 lies at 670 − 220/11 = 650, and the 20 px strip
    // below it reads as 0 rather than a negative value.
    EXPECT_EQ (LaneGeometry::laneValueFromY (r.getBottom(), r), 0.0);
    EXPECT_EQ (LaneGeometry::laneValueFromY (r.getBottom() - 10.0f, r), 0.0);
    EXPECT_NEAR (LaneGeometry::laneValueFromY (r.getY(), r), 1.0, 1e-12);
    EXPECT_NEAR (LaneGeometry::laneYFromValue (0.0, r), r.getBottom() - 20.0f, 1e-3);
    EXPECT_NEAR (LaneGeometry::laneYFromValue (1.0, r), r.getY(), 1e-3);
    EXPECT_NEAR (LaneGeometry::laneValueFromY (LaneGeometry::laneYFromValue (0.37, r), r), 0.37, 1e-6);

    // Velocity instead spans the full height, from 1 at the bottom to 127 at the top, and clamps
    // above the top.
    EXPECT_EQ (LaneGeometry::velocityFromY (r.getBottom(), r), 1);
    EXPECT_EQ (LaneGeometry::velocityFromY (r.getY(), r), 127);
    EXPECT_EQ (LaneGeometry::velocityFromY (r.getY() - 50.0f, r), 127);
    EXPECT_EQ (LaneGeometry::velocityToY (1, r), r.getBottom());
    EXPECT_EQ (LaneGeometry::velocityToY (127, r), r.getY());
}

TEST (LaneGeometry, TheGridStepFollowsTheContentHeight)
{
    // The step is 0.25 below a height somewhere between 179 and 200, 0.1 from 200 to 299, and 0.05
    // from 300.
    EXPECT_EQ (LaneGeometry::valueStep (60.0f), 0.25);
    EXPECT_EQ (LaneGeometry::valueStep (179.0f), 0.25);
    EXPECT_EQ (LaneGeometry::valueStep (200.0f), 0.1);
    EXPECT_EQ (LaneGeometry::valueStep (299.0f), 0.1);
    EXPECT_EQ (LaneGeometry::valueStep (300.0f), 0.05);
}

TEST (VelocityStems, NotesOnOneBeatShowOneStemUntilTheOthersAreSelected)
{
    LaneTestRoll roll (ExpressionTab::velocity());
    const auto first = roll.addNote (2.0, 1.0, 60);
    const auto second = roll.addNote (2.0, 1.0, 64);
    storeEdit (roll.store).setVelocity (second, 40);
    const auto third = roll.addNote (5.0, 1.0, 60);
    roll.refresh();

    const auto stemIds = [&]
    {
        std::vector<int> ids;
        for (const auto& stem : velocityStemsOf (roll.notes, &roll.index, roll.model.selection, roll.lane()))
            ids.push_back (stem.noteId);
        return ids;
    };
    // With nothing selected, only one stem per beat is listed, so the second note at beat 2 is
    // hidden.
    EXPECT_EQ (stemIds(), (std::vector<int> { first, third }));

    const auto lane = roll.lane();
    const LaneHitTests hits (roll.notes, &roll.index, roll.model.selection, lane);
    const auto x = xOf (2.0);
    EXPECT_EQ (hits.velocityHandleAt (x, roll.yOfVelocity (100)), first);
    EXPECT_EQ (hits.velocityHandleAt (x, roll.yOfVelocity (40)), -1) << "the hidden note's head is not drawn";

    roll.model.selection.selectedNotes = { second };
    EXPECT_EQ (stemIds(), (std::vector<int> { first, second, third }));
    // The hits object was built before the selection changed, yet the test expects it to find the
    // now-selected second note.
    EXPECT_EQ (hits.velocityHandleAt (x, roll.yOfVelocity (40)), second);
}

TEST (VelocityStems, AChoppedNoteShowsOneSmallStemPerSliceFollowingItsVelocityCurve)
{
    LaneTestRoll roll (ExpressionTab::velocity());
    NoteData chopped = rollTestSketch::makeNote (0, 60, 4.0, 4.0);
    chopped.velocity = 100;
    chopped.releaseVelocity = 30;
    chopped.hasChop = true;
    chopped.chop.CSlice = { 0.0, 0.25, 0.5, 1.0 };
    chopped.chop.CVP = { { 0.0, 1.0 }, { 1.0, 0.0 } };
    storeEdit (roll.store).addNote (chopped);
    roll.refresh();

    const auto stems = velocityStemsOf (roll.notes, &roll.index, roll.model.selection, roll.lane());
    ASSERT_EQ (stems.size(), 3u);
    // The slices span beats 4–5, 5–6 and 6–8. The curve falls linearly from 1 to 0, so the
    // midpoints give 0.875, 0.625 and 0.25 of velocity 100; 87.5 and 62.5 round up to 88 and 63.
    const float xs[] { xOf (4.0), xOf (5.0), xOf (6.0) };
    const int values[] { 88, 63, 25 }; // the curve at the slices' middles 0.125, 0.375, 0.75
    for (size_t j = 0; j < 3; ++j)
    {
        EXPECT_TRUE (stems[j].slice);
        EXPECT_EQ (stems[j].x, xs[j]);
        EXPECT_EQ (stems[j].value, values[j]);
    }

    roll.model.lane.velocitySubTab = 1;
    // Sub-tab 1 shows the release velocity, 30, on every slice, unshaped by the curve.
    for (const auto& stem : velocityStemsOf (roll.notes, &roll.index, roll.model.selection, roll.lane()))
        EXPECT_EQ (stem.value, 30);
}

TEST (LaneHitTests, VelocityTolerancesAreWiderForSelectedNotes)
{
    struct Case
    {
        bool selected;
        float dx, dy;
        bool hit;
    };
    // Unselected handles hit within 8 px across and 12 px down; a focused note widens these to 12
    // px and 16 px. Each pair of half-pixel offsets straddles one limit.
    const Case cases[] {
        { false, 7.5f, 0.0f, true },  { false, 8.5f, 0.0f, false }, { false, 0.0f, 11.5f, true },
        { false, 0.0f, 12.5f, false }, { true, 11.5f, 0.0f, true },  { true, 12.5f, 0.0f, false },
        { true, 0.0f, 15.5f, true },   { true, 0.0f, 16.5f, false },
    };
    for (const auto& c : cases)
    {
        LaneTestRoll roll (ExpressionTab::velocity());
        const auto id = roll.addNote (4.0, 1.0);
        roll.model.selection.focusNoteId = c.selected ? id : -1;
        const auto lane = roll.lane();
        const LaneHitTests hits (roll.notes, &roll.index, roll.model.selection, lane);
        const auto x = xOf (4.0) + c.dx;
        const auto y = roll.yOfVelocity (100) + c.dy;
        EXPECT_EQ (hits.velocityHandleAt (x, y) == id, c.hit) << c.selected << " " << c.dx << " " << c.dy;

        // The stem takes any height within 10 px across.
        EXPECT_EQ (hits.velocityStemAt (xOf (4.0) + 9.5f), id);
        EXPECT_EQ (hits.velocityStemAt (xOf (4.0) + 10.5f), -1);
    }
}

TEST (LaneHitTests, ClosedLanesAndGhostedNotesAreNeverHit)
{
    LaneTestRoll roll (ExpressionTab::velocity());
    const auto ghost = roll.addNote (4.0, 1.0);
    storeEdit (roll.store).setGhosted (ghost, true);
    const auto solid = roll.addNote (8.0, 1.0);
    roll.refresh();
    const auto lane = roll.lane();
    const LaneHitTests hits (roll.notes, &roll.index, roll.model.selection, lane);
    // The ghosted note at beat 4 is hit neither by stem nor by handle, while the solid note at
    // beat 8 is.
    EXPECT_EQ (hits.velocityStemAt (xOf (4.0)), -1);
    EXPECT_EQ (hits.velocityHandleAt (xOf (4.0), roll.yOfVelocity (100)), -1);
    EXPECT_EQ (hits.velocityStemAt (xOf (8.0)), solid);

    // Collapsing the lane after the hits object was built also stops every hit, so the expansion
    // flag is read when each hit test is called.
    roll.model.lane.expanded = false;
    EXPECT_EQ (hits.velocityStemAt (xOf (8.0)), -1);
    EXPECT_EQ (hits.velocityHandleAt (xOf (8.0), roll.yOfVelocity (100)), -1);
}
