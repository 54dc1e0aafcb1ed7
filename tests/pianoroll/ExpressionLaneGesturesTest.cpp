/*
 * Exercises the expression lane's pointer handling through LaneTestRoll, whose press, drag and
 * release take screen positions, then reads the roll's model and store back after each gesture.
 * Positions come from xOf for beats and from yOfValue or yOfVelocity for lane values, so most
 * tests follow the lane's own mapping; the header uses fixed x offsets for its tabs and buttons.
 * Each test builds a fresh roll, adds notes, and sets the focus note when the gesture needs one.
 * Most tests end by counting undo steps, and each edit gesture is expected to leave at most one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pianoroll/LaneTestRoll.h"
#include "support/StoreEdit.h"

using rollTestSketch::xOf;

namespace
{
// Collects each point's value in order, so a whole curve can be compared against expected numbers
// in one check.
std::vector<double> valuesOf (const std::vector<PitchPoint>& points)
{
    std::vector<double> values;
    for (const auto& p : points)
        values.push_back (p.v);
    return values;
}
} // namespace

//==== Header ==================================================================
TEST (ExpressionLanePresses, TabsOnScreenReadVelocityPanSlidePressure)
{
    LaneTestRoll roll (ExpressionTab::velocity());
    // The roll starts on velocity, the tab the loop reaches last, so walking from the fourth tab
    // down to the first makes every press change the lane before it is checked.
    const ExpressionTab expected[] { ExpressionTab::velocity(), Lane::pan, Lane::slide, Lane::pressure };
    // Tab i is pressed 84 px further right per index and 40 px in: x 144 for the first tab and x
    // 396 for the fourth.
    for (int i = 3; i >= 0; --i)
    {
        // The header rises by the time strip's 18 px on the curve tabs.
        EXPECT_EQ (roll.press (104.0f + 84.0f * (float) i + 40.0f, roll.top() + 17.0f), RollPress::takenAndRepaint);
        EXPECT_EQ (roll.model.lane.expressionLane, expected[i]) << "tab " << i;
        // Releasing ends each press as its own gesture before the next tab is tried.
        roll.release (0.0f, 0.0f);
    }

    // The gap between two tabs and the rows above and below them select nothing.
    const auto tabY = roll.top() + 17.0f;
    // The tab row is pressed 17 px below the top, and 6.5 and 27 px lie above and below it. x 186
    // falls between the first two tabs' press points at 144 and 228.
    roll.press (186.0f, tabY);
    roll.press (150.0f, roll.top() + 6.5f);
    roll.press (150.0f, roll.top() + 27.0f);
    // The lane still shows velocity and is still open, so none of the three presses switched a tab
    // or closed the lane.
    EXPECT_EQ (roll.model.lane.expressionLane, ExpressionTab::velocity());
    EXPECT_TRUE (roll.model.lane.expanded);
}

TEST (ExpressionLanePresses, TheTitleOpensAndClosesTheLaneAndTheButtonsToggle)
{
    LaneTestRoll roll (Lane::pressure);
    // The lane starts closed, so the header's top is read for that state before any press.
    roll.model.lane.expanded = false;
    const auto closedTop = roll.top();

    // Away from the title, a press on the closed header is taken but opens nothing and asks for no
    // repaint.
    EXPECT_EQ (roll.press (500.0f, closedTop + 17.0f), RollPress::taken);
    EXPECT_FALSE (roll.model.lane.expanded);
    EXPECT_EQ (roll.press (60.0f, closedTop + 17.0f), RollPress::takenAndRepaint);
    EXPECT_TRUE (roll.model.lane.expanded);

    // The top is read again because opening the lane moved the header.
    const auto top = roll.top();
    EXPECT_TRUE (roll.model.lane.snap);
    // The snap toggle sits 30 px in from the roll's right edge, and snap starts on.
    roll.press ((float) LaneTestRoll::width - 30.0f, top + 17.0f);
    EXPECT_FALSE (roll.model.lane.snap);

    roll.model.lane.expressionLane = ExpressionTab::velocity();
    // Velocity has no time strip, so the header's top changes with the tab and must be read again.
    const auto velocityTop = roll.top();
    // The two sub-tab buttons start at x 448 and 504, 56 px apart, and each press lands 10 px
    // inside one.
    roll.press (448.0f + 56.0f + 10.0f, velocityTop + 17.0f);
    EXPECT_EQ (roll.model.lane.velocitySubTab, 1);
    roll.press (448.0f + 10.0f, velocityTop + 17.0f);
    EXPECT_EQ (roll.model.lane.velocitySubTab, 0);

    // The title closes the lane from the velocity tab as well.
    roll.press (60.0f, velocityTop + 17.0f);
    EXPECT_FALSE (roll.model.lane.expanded);
}

TEST (ExpressionLanePresses, TheGripReachesFourPixelsAboveTheLaneAndKeepsItsLimits)
{
    struct Case
    {
        float above;   // press this far above the lane's top
        float moveUp;  // then drag this far up
        int expected;  // lane height after the drag
    };
    // From a 120 px lane: a press 4 px above, dragged 100 up, gives 220. A press 4 px inside,
    // dragged 20 down, gives 100. 500 px either way stops at 400 and at 60. A drag of 100.5 px
    // from the very top still ends at a whole 220.
    const Case cases[] {
        { 4.0f, 100.0f, 220 },  { 0.0f, 100.5f, 220 }, { -4.0f, -20.0f, 100 }, { 4.0f, 500.0f, 400 },
        { 4.0f, -500.0f, 60 }, { 5.0f, 100.0f, 120 },  // 5 px above is the note area: nothing moves
    };
    // A fresh roll per case keeps one case's height from feeding the next.
    for (const auto& c : cases)
    {
        LaneTestRoll roll (Lane::pressure, 120);
        const auto y = roll.top() - c.above;
        roll.press (500.0f, y);
        roll.drag (500.0f, y - c.moveUp);
        roll.release (500.0f, y - c.moveUp);
        EXPECT_EQ (roll.model.lane.laneHeight, c.expected) << c.above << " " << c.moveUp;
        // Release must end the grip drag in every case, including the one where no grip drag
        // began.
        EXPECT_FALSE (roll.model.lane.drags.gripDragging);
    }
}

//==== Curve points ==============================================================
TEST (ExpressionLanePresses, ANewPointSnapsToTheLanesStepAndTheGridUnlessAltIsHeld)
{
    struct Case
    {
        int laneHeight;
        bool snap, alt;
        double expected;
    };
    // With snap on and no Alt, 0.43 moves to the lane's step, which grows finer with height: 0.5
    // at 100 px, 0.4 at 200 px and 0.45 at 320 px. With Alt held or snap off, 0.43 is kept.
    const Case cases[] {
        { 200, true, false, 0.4 },  { 320, true, false, 0.45 }, { 100, true, false, 0.5 },
        { 200, true, true, 0.43 },  { 200, false, false, 0.43 },
    };
    for (const auto& c : cases)
    {
        LaneTestRoll roll (Lane::pressure, c.laneHeight);
        roll.model.lane.snap = c.snap;
        const auto id = roll.addNote (4.0, 8.0);
        // Points are only added on the focus note, so it is set before the press.
        roll.model.selection.focusNoteId = id;

        auto p = LaneTestRoll::at (xOf (6.4), roll.yOfValue (0.43));
        p.alt = c.alt;
        EXPECT_EQ (roll.press (p), RollPress::takenAndRepaint);
        roll.release (p);

        const auto points = roll.note (id).pressurePoints;
        // A new note carries two end points, so the added point is the middle of three, at index
        // 1.
        ASSERT_EQ (points.size(), 3u) << c.laneHeight;
        EXPECT_NEAR (points[1].v, c.expected, 1e-4) << c.laneHeight << " alt " << c.alt << " snap " << c.snap;
        // Beat 6.4 of a note from beat 4: the grid of 30 px a beat is whole beats.
        EXPECT_NEAR (points[1].t, c.snap && ! c.alt ? 2.0 / 8.0 : 2.4 / 8.0, 1e-4);
        // Adding the point, press and release together, makes one undo step.
        EXPECT_EQ (roll.store.getUndoStepCount(), 1u);
    }
}

TEST (ExpressionLanePresses, ANoteGoneFromTheStoreSinceThePaintGetsNoPointAndNoUndoStep)
{
    LaneTestRoll roll (Lane::pressure);
    const auto id = roll.addNote (4.0, 8.0);
    roll.model.selection.focusNoteId = id;
    storeEdit (roll.store).removeNote (id); // the roll's copy still shows it

    // One context serves both the press and the drag, so both work on the same roll copy that
    // still lists the removed note.
    auto context = roll.context();
    // The press still claims the event and repaints, but with the note gone from the store nothing
    // is written and no undo step appears.
    EXPECT_EQ (roll.gestures.press (context, LaneTestRoll::at (xOf (8.0), roll.yOfValue (0.5))),
               RollPress::takenAndRepaint);
    EXPECT_EQ (roll.store.getUndoStepCount(), 0u);
    // No point drag began, so the drag has nothing to move and reports false.
    EXPECT_FALSE (roll.gestures.drag (context, LaneTestRoll::at (xOf (9.0), roll.yOfValue (0.5))));
}

TEST (ExpressionLaneDrags, ADraggedPointSnapsByTheLanesHeight)
{
    struct Case
    {
        int laneHeight;
        bool alt;
        double towards, expected;
    };
    // Dragging from 0.5 towards 0.33 snaps to 0.3 at 200 px and to 0.35 at 320 px. At 150 px the
    // step is coarser: 0.33 gives 0.25 and 0.1 goes down to 0. With Alt, 0.33 is kept.
    const Case cases[] {
        { 200, false, 0.33, 0.3 }, { 320, false, 0.33, 0.35 }, { 150, false, 0.33, 0.25 },
        { 150, false, 0.1, 0.0 }, { 200, true, 0.33, 0.33 },
    };
    for (const auto& c : cases)
    {
        LaneTestRoll roll (Lane::slide, c.laneHeight);
        const auto id = roll.addNote (4.0, 8.0);
        roll.model.selection.focusNoteId = id;

        // The note's own end point at t 1, value 0.5.
        roll.press (xOf (12.0), roll.yOfValue (0.5));
        // Same x as the press, so only the value changes.
        auto p = LaneTestRoll::at (xOf (12.0), roll.yOfValue (c.towards));
        p.alt = c.alt;
        roll.drag (p);
        roll.release (p);

        const auto points = roll.note (id).slidePoints;
        // Moving the end point adds none, so the curve keeps its two points.
        ASSERT_EQ (points.size(), 2u);
        EXPECT_NEAR (points[1].v, c.expected, 1e-4) << c.laneHeight << " alt " << c.alt;
        // Slot 1, the slide lane's slot here, of the last-edited values takes the dropped point's
        // value.
        EXPECT_EQ (roll.model.expressionDefaults.lastEditedExpression[1], points[1].v);
        EXPECT_EQ (roll.store.getUndoStepCount(), 1u);
    }
}

TEST (ExpressionLaneDrags, APointDraggedPastItsNeighbourSwapsWithItAndStaysUnderThePointer)
{
    LaneTestRoll roll (Lane::pan);
    // Snap is off so the dragged value lands exactly at 0.35.
    roll.model.lane.snap = false;
    const auto id = roll.addNote (4.0, 8.0);
    storeEdit (roll.store).setPanPoints (id, { { 0.0, 0.5 }, { 0.25, 0.2 }, { 0.5, 0.8 }, { 1.0, 0.5 } });
    roll.model.selection.focusNoteId = id;

    // Beat 6 of a note from beat 4 to 12 is t 0.25, which is the second point.
    roll.press (xOf (6.0), roll.yOfValue (0.2));
    roll.drag (xOf (9.0), roll.yOfValue (0.3));     // past the point at t 0.5
    roll.drag (xOf (10.0), roll.yOfValue (0.35));   // and on: still the same point
    roll.release (xOf (10.0), roll.yOfValue (0.35));

    // The moved point is now index 2 at t 0.75 (beat 10). The former t 0.5 point has shifted down
    // to index 1 and kept its time.
    const auto points = roll.note (id).panPoints;
    ASSERT_EQ (points.size(), 4u);
    EXPECT_NEAR (points[1].t, 0.5, 1e-9);
    EXPECT_NEAR (points[2].t, 0.75, 1e-4);
    EXPECT_NEAR (points[2].v, 0.35, 1e-4);
    // Both drags and the swap make one undo step.
    EXPECT_EQ (roll.store.getUndoStepCount(), 1u);
}

TEST (ExpressionLaneDrags, AGroupMovesTogetherAndClampsEachPointAlone)
{
    LaneTestRoll roll (Lane::pressure);
    const auto id = roll.addNote (4.0, 8.0);
    storeEdit (roll.store).setPressurePoints (id, { { 0.0, 0.1 }, { 0.25, 0.5 }, { 0.5, 0.9 }, { 1.0, 1.0 } });
    roll.model.selection.focusNoteId = id;
    // Points 0 to 2 of the focus note are selected, and point 3 is not.
    roll.model.lane.selectedPointsNoteId = id;
    roll.model.lane.selectedPoints = { 0, 1, 2 };

    // Pressing the selected point at t 0.25, value 0.5, and dragging it to 0.3 moves the whole
    // group by -0.2.
    roll.press (xOf (6.0), roll.yOfValue (0.5));
    roll.drag (xOf (6.0), roll.yOfValue (0.3));
    roll.release (xOf (6.0), roll.yOfValue (0.3));

    const auto values = valuesOf (roll.note (id).pressurePoints);
    ASSERT_EQ (values.size(), 4u);
    // 0.1 - 0.2 falls below the lane, so that point alone is held at 0. Points 1 and 2 still move
    // the full 0.2, from 0.5 and 0.9 to 0.3 and 0.7.
    EXPECT_NEAR (values[0], 0.0, 1e-9);
    EXPECT_NEAR (values[1], 0.3, 1e-4);
    EXPECT_NEAR (values[2], 0.7, 1e-4);
    EXPECT_EQ (values[3], 1.0) << "not selected";
    EXPECT_EQ (roll.store.getUndoStepCount(), 1u);
}

TEST (ExpressionLaneDrags, ShiftKeepsAPulledHandleAtMultiplesOfFortyFiveDegrees)
{
    // At 30 px a beat the 8-beat note is 240 px wide, the same as this 240 px lane, so both handle
    // units equal 240 px.
    LaneTestRoll roll (Lane::pressure, 240);
    const auto id = roll.addNote (4.0, 8.0);
    storeEdit (roll.store).setPressurePoints (id, { { 0.0, 0.5 }, { 0.5, 0.5 }, { 1.0, 0.5 } });
    roll.model.selection.focusNoteId = id;

    const auto px = xOf (8.0);
    const auto py = roll.yOfValue (0.5);
    auto p = LaneTestRoll::at (px, py);
    // Alt on a point without handles arms a handle pull instead of a point move.
    p.alt = true;
    roll.press (p);
    EXPECT_TRUE (roll.model.lane.drags.handlePending);

    roll.drag (px + 4.0f, py);       // under 8 px: nothing yet
    EXPECT_FALSE (roll.note (id).pressurePoints[1].hasHandles());

    // 60 px right and 50 px up is an angle of about 40 degrees, which Shift rounds to 45.
    auto pulled = LaneTestRoll::at (px + 60.0f, py - 50.0f);
    pulled.shift = true;
    roll.drag (pulled);
    roll.release (pulled);

    const auto point = roll.note (id).pressurePoints[1];
    // Out to the right and up: 45 degrees in the handle's units (note widths, lane heights).
    const auto hx = 60.0 / 240.0, hy = 50.0 / 240.0;
    const auto length = std::hypot (hx, hy);
    // hypot(0.25, 0.2083) is about 0.3254, so each component is about 0.2301 at 45 degrees.
    EXPECT_NEAR (point.hox, length / std::sqrt (2.0), 1e-5);
    EXPECT_NEAR (point.hoy, length / std::sqrt (2.0), 1e-5);
    // The in handle mirrors the out handle through the point.
    EXPECT_NEAR (point.hix, -point.hox, 1e-12);
    EXPECT_NEAR (point.hiy, -point.hoy, 1e-12);
    EXPECT_EQ (roll.store.getUndoStepCount(), 1u);

    // Alt on a point with handles straightens it: one more step.
    roll.press (p);
    EXPECT_FALSE (roll.note (id).pressurePoints[1].hasHandles());
    EXPECT_EQ (roll.store.getUndoStepCount(), 2u);
}

TEST (ExpressionLaneDrags, LaneLfosFollowTheirAnchorsAtMostEverySixteenMillisecondsWhileDragging)
{
    LaneTestRoll roll (Lane::pressure);
    // Snap is off so the anchor follows the drag's t exactly.
    roll.model.lane.snap = false;
    const auto id = roll.addNote (4.0, 8.0);
    storeEdit (roll.store).setPressurePoints (id, { { 0.0, 0.5 }, { 0.5, 0.5 }, { 1.0, 0.5 } });
    ExprLfo lfo;
    lfo.lane = Lane::pressure;
    lfo.t0 = 0.0;
    lfo.t1 = 0.5;
    // ai0 0 and ai1 1 tie the LFO's span to the first point and to the point at t 0.5, which is
    // the one dragged here.
    lfo.ai0 = 0;
    lfo.ai1 = 1;
    lfo.ESP = { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.75, -1.0 }, { 1.0, 0.0 } };
    storeEdit (roll.store).setExprLfo (id, lfo);
    roll.model.selection.focusNoteId = id;
    // Reads the LFO's end from the store as it stands after each event.
    const auto lfoEnd = [&] { return roll.note (id).exprLfos.front().t1; };

    // The anchor at t 0.5 is dragged right; the LFO's end follows it only
    // on the events more than 16 ms after the last rebuild.
    struct Step
    {
        double ms, t, lfoEndAfter;
    };
    // The first drag rebuilds at once, at 0 ms. 10 and 16 ms are within 16 ms of that, so 17 ms
    // rebuilds next. 20 and 33 ms are within 16 ms of 17, so 34 ms rebuilds. 40 ms does not.
    const Step steps[] {
        { 0.0, 0.6, 0.6 }, { 10.0, 0.65, 0.6 }, { 16.0, 0.7, 0.6 }, { 17.0, 0.75, 0.75 },
        { 20.0, 0.8, 0.75 }, { 33.0, 0.85, 0.75 }, { 34.0, 0.9, 0.9 }, { 40.0, 0.95, 0.9 },
    };
    const auto y = roll.yOfValue (0.5);
    roll.press (xOf (8.0), y);
    // Time comes from the roll's clock, set before each event, so the throttle is tested without
    // waiting.
    const auto start = roll.clock.now;
    for (const auto& step : steps)
    {
        roll.clock.now = start + step.ms;
        // Beat 4 + 8t places the anchor at t on the note from beat 4 to 12.
        roll.drag (xOf (4.0 + 8.0 * step.t), y);
        EXPECT_NEAR (lfoEnd(), step.lfoEndAfter, 1e-4) << step.ms << " ms";
    }

    // The release always rebuilds.
    roll.clock.now = start + 41.0;
    roll.release (xOf (4.0 + 8.0 * 0.95), y);
    EXPECT_NEAR (lfoEnd(), 0.95, 1e-4);
    // After the release the LFO holds generated points.
    EXPECT_FALSE (roll.note (id).exprLfos.front().EAP.empty());
    EXPECT_EQ (roll.store.getUndoStepCount(), 1u) << "rebuilding adds no undo step";
}

TEST (ExpressionLanePresses, WithoutAFocusNoteOnlyBoxSelectionAndTabsActAndNothingReachesTheNoteArea)
{
    LaneTestRoll roll (Lane::pressure);
    const auto id = roll.addNote (4.0, 8.0);
    const auto y = roll.yOfValue (0.5);

    // Without a focus note a plain press is still taken, but no point is added and the drag moves
    // nothing.
    EXPECT_EQ (roll.press (xOf (6.0), y), RollPress::takenAndRepaint);
    EXPECT_FALSE (roll.drag (xOf (7.0), y));
    // The note still has the two end points every new note starts with.
    EXPECT_EQ (roll.note (id).pressurePoints.size(), 2u);

    auto boxPress = LaneTestRoll::at (xOf (6.0), y);
    // Ctrl turns the press into a box selection, which needs no focus note.
    boxPress.ctrl = true;
    roll.press (boxPress);
    EXPECT_TRUE (roll.model.lane.drags.boxSelecting);
    roll.release (boxPress);
    // Neither gesture edited anything.
    EXPECT_EQ (roll.store.getUndoStepCount(), 0u);
}

TEST (ExpressionLaneDrags, ABoxSelectsTheFocusNotesPointsInsideItEdgesIncluded)
{
    LaneTestRoll roll (Lane::pressure);
    const auto id = roll.addNote (4.0, 8.0);
    storeEdit (roll.store).setPressurePoints (id, { { 0.0, 0.2 }, { 0.25, 0.5 }, { 0.5, 0.8 }, { 1.0, 0.5 } });
    roll.model.selection.focusNoteId = id;

    // The box runs from beat 5 at value 0.9 to beat 8 at value 0.5, which is t 0.125 to 0.5.
    auto p = LaneTestRoll::at (xOf (5.0), roll.yOfValue (0.9));
    p.ctrl = true;
    roll.press (p);
    roll.drag (xOf (8.0), roll.yOfValue (0.5));  // the corner lies on the point at t 0.25
    roll.release (xOf (8.0), roll.yOfValue (0.5));
    EXPECT_EQ (roll.model.lane.selectedPointsNoteId, id);
    // Point 1 (value 0.5) on the bottom edge and point 2 (t 0.5) on the right edge both count.
    // Points 0 and 3 lie outside the box.
    EXPECT_EQ (roll.model.lane.selectedPoints, (std::set<int> { 1, 2 }));
    // Release ends box mode.
    EXPECT_FALSE (roll.model.lane.drags.boxSelecting);
}

//==== Time strip ===============================================================
TEST (ExpressionLaneDrags, ATimeRangeSelectsThePointsInsideItAndAShortOneIsDropped)
{
    LaneTestRoll roll (Lane::pressure);
    const auto id = roll.addNote (4.0, 8.0);
    storeEdit (roll.store).setPressurePoints (id, { { 0.0, 0.2 }, { 0.25, 0.5 }, { 0.5, 0.8 }, { 1.0, 0.5 } });
    roll.model.selection.focusNoteId = id;
    const auto stripY = roll.lane().getRulerBounds().getCentreY();

    // A right-button press in the time strip starts a time range.
    auto right = LaneTestRoll::at (xOf (6.0), stripY);
    right.rightButton = true;
    right.leftButton = false;
    roll.press (right);
    // Beats 6 to 8 are t 0.25 to 0.5, so the points at exactly those times are selected.
    roll.drag (xOf (8.0), stripY);
    roll.release (xOf (8.0), stripY);
    EXPECT_TRUE (roll.model.lane.range.active);
    EXPECT_EQ (roll.model.lane.selectedPoints, (std::set<int> { 1, 2 }));

    // A right press and release with no drag is too short a range and clears the one set before.
    roll.press (right);
    roll.release (right);
    EXPECT_FALSE (roll.model.lane.range.active);

    // A left press sets the cursor on the grid, and Alt frees it.
    roll.press (xOf (7.4), stripY);
    EXPECT_TRUE (roll.model.lane.cursor.active);
    EXPECT_DOUBLE_EQ (roll.model.lane.cursor.position, 3.0 / 8.0);
    auto free = LaneTestRoll::at (xOf (7.4), stripY);
    free.alt = true;
    // Alt during the drag drops the snap, giving 3.4/8.
    roll.drag (free);
    EXPECT_NEAR (roll.model.lane.cursor.position, 3.4 / 8.0, 1e-4);
    roll.release (free);
    // Cursor and range changes leave no undo step.
    EXPECT_EQ (roll.store.getUndoStepCount(), 0u);
}

//==== Velocity ==================================================================
TEST (VelocityPainting, ADragAcrossFiveStemsSetsEachAsOneUndoStep)
{
    for (const auto subTab : { 0, 1 })
    {
        LaneTestRoll roll (ExpressionTab::velocity());
        // Sub-tab 0 paints note velocity and sub-tab 1 release velocity. The other field keeps its
        // default of 100 or 64.
        roll.model.lane.velocitySubTab = subTab;
        std::vector<int> ids;
        for (int i = 0; i < 5; ++i)
            ids.push_back (roll.addNote (2.0 + i, 1.0));
        // The whole stroke stays at one height, the height of velocity 30.
        const auto y = roll.yOfVelocity (30);

        roll.press (xOf (2.0), y);
        // 5 px steps from beat 2 to beat 6 cross every stem, and the stems stand at beats 2 to 6.
        for (float x = xOf (2.0); x <= xOf (6.0); x += 5.0f)
            roll.drag (x, y);
        roll.release (xOf (6.0), y);

        for (const auto id : ids)
        {
            const auto note = roll.note (id);
            EXPECT_EQ (subTab == 1 ? note.releaseVelocity : note.velocity, 30) << subTab;
            EXPECT_EQ (subTab == 1 ? note.velocity : note.releaseVelocity, subTab == 1 ? 100 : 64) << subTab;
        }
        // Five notes set in one stroke make one undo step.
        EXPECT_EQ (roll.store.getUndoStepCount(), 1u);
        // Undoing that step restores both defaults on the last note.
        roll.store.undo();
        EXPECT_EQ (roll.note (ids.back()).velocity, 100);
        EXPECT_EQ (roll.note (ids.back()).releaseVelocity, 64);
    }
}

TEST (VelocityPainting, APressBetweenStemsTakesTheStrokesOneUndoStepAtItsFirstChange)
{
    LaneTestRoll roll (ExpressionTab::velocity());
    const auto before = roll.addNote (2.0, 1.0);
    // Pushing a step first makes the change to 90 an undo step of its own.
    roll.store.pushUndo();
    storeEdit (roll.store).setVelocity (before, 90);   // an earlier edit with its own step
    const auto a = roll.addNote (4.0, 1.0);
    const auto b = roll.addNote (6.0, 1.0);
    // Counted after every edit that comes before the stroke.
    const auto steps = roll.store.getUndoStepCount();
    const auto y = roll.yOfVelocity (20);

    // Beat 5 has no stem, so the press sets nothing and takes no step yet.
    roll.press (xOf (5.0), y);                  // between the stems
    EXPECT_EQ (roll.store.getUndoStepCount(), steps);
    // The stem at beat 4 is the stroke's first change, and that is where its step is taken.
    roll.drag (xOf (4.0), y);
    roll.drag (xOf (6.0), y);
    roll.release (xOf (6.0), y);
    EXPECT_EQ (roll.note (a).velocity, 20);
    EXPECT_EQ (roll.note (b).velocity, 20);
    EXPECT_EQ (roll.store.getUndoStepCount(), steps + 1);

    // One undo takes back the whole stroke and nothing before it.
    roll.store.undo();
    // Both stroke notes return to their default 100, while the earlier note keeps its 90.
    EXPECT_EQ (roll.note (a).velocity, 100);
    EXPECT_EQ (roll.note (b).velocity, 100);
    EXPECT_EQ (roll.note (before).velocity, 90);

    // A stroke that changes nothing leaves no step.
    const auto after = roll.store.getUndoStepCount();
    // Note a already holds 100 again after the undo, so painting 100 on it changes nothing.
    roll.press (xOf (4.0), roll.yOfVelocity (100));
    roll.release (xOf (4.0), roll.yOfVelocity (100));
    EXPECT_EQ (roll.store.getUndoStepCount(), after);
}
