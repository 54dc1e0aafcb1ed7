/*
 * Tests pitch curve editing at two levels: pure functions are called directly (stretching a note
 * by its end points, finding LFO anchor times, rebuilding LFO points), and pointer gestures go
 * through the main-road fixture (point, handle and middle-button drags, Alt presses, erase
 * strokes). Point times are fractions of the note length, so any change to a note's start or
 * length re-spreads every point's t. Gestures are expected to add one undo step each and keep to
 * the bend range. A fake LFO dialog checks that an open dialog is told when the anchor it depends
 * on is dragged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RollMainRoadFixture.h"
#include "pianoroll/input/LfoDialogAnchors.h"
#include "pianoroll/input/PitchLfoRebuild.h"
#include "pianoroll/input/PitchPointStretch.h"
#include "pianoroll/model/NoteGeometry.h"

using rollTestSketch::centreOf;
using rollTestSketch::makeNote;

namespace
{
using F = RollMainRoadFixture;

// Collects each point's t, the fraction of the note's length at which it sits.
std::vector<double> timesOf (const std::vector<PitchPoint>& points)
{
    std::vector<double> times;
    for (const auto& p : points)
        times.push_back (p.t);
    return times;
}

void expectTimes (const std::vector<PitchPoint>& points, const std::vector<double>& expected)
{
    const auto times = timesOf (points);
    // The sizes are asserted first, so the loop below never indexes past either list.
    ASSERT_EQ (times.size(), expected.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR (times[i], expected[i], 1e-9) << "point " << i;
}
} // namespace

TEST (PitchPointStretch, EndsStretchAndTrimTheNoteAndDropCrushedPoints)
{
    // A note at beats 1 .. 2 with points at its start, middle and end.
    const auto note = makeNote (1, 60, 1.0, 1.0, { { 0.0, 0.0 }, { 0.5, 2.0, -0.1, 0, 0.1, 0 }, { 1.0, 0.0 } });
    struct Case
    {
        const char* name;
        int index;
        double t;
        PointStretch::Kind kind;
        double start, length;
        std::vector<double> times;
        int draggedIndex;
    };
    // t is the dragged point's new time as a fraction of the old note. Pulling the end to 3.0
    // makes the note 3 beats long and moves the middle to 0.5/3. Pulling it to 0.8 gives 0.625.
    // Moving the start to 0.3 gives start 1.3, length 0.7 and a middle at 0.2/0.7. At -1.5 the
    // start would reach beat -0.5, so it stops at 0 with a length of 2 and a middle of 0.75.
    // Points that get passed are dropped, and draggedIndex then shifts down.
    const Case cases[] = {
        { "last point 2 beats past the end", 2, 3.0, PointStretch::Kind::endMoved, 1.0, 3.0, { 0.0, 0.5 / 3.0, 1.0 }, 2 },
        { "last point pulled in", 2, 0.8, PointStretch::Kind::endMoved, 1.0, 0.8, { 0.0, 0.625, 1.0 }, 2 },
        { "last point over the middle drops it", 2, 0.4, PointStretch::Kind::endMoved, 1.0, 0.4, { 0.0, 1.0 }, 1 },
        { "last point onto the start: 1/64 beat", 2, -1.0, PointStretch::Kind::endMoved, 1.0, 1.0 / 64.0, { 0.0, 1.0 }, 1 },
        { "first point right: start follows, end stays", 0, 0.3, PointStretch::Kind::startMoved, 1.3, 0.7, { 0.0, 0.2 / 0.7, 1.0 }, 0 },
        { "first point past the middle drops it", 0, 0.6, PointStretch::Kind::startMoved, 1.6, 0.4, { 0.0, 1.0 }, 0 },
        { "first point before the start", 0, -0.5, PointStretch::Kind::startMoved, 0.5, 1.5, { 0.0, 1.0 / 1.5, 1.0 }, 0 },
        { "first point before beat 0 stops there", 0, -1.5, PointStretch::Kind::startMoved, 0.0, 2.0, { 0.0, 0.75, 1.0 }, 0 },
        { "first point barely moved: a plain move", 0, 0.005, PointStretch::Kind::none, 1.0, 1.0, { 0.0, 0.5, 1.0 }, 0 },
        { "a middle point: a plain move", 1, 0.7, PointStretch::Kind::none, 1.0, 1.0, { 0.0, 0.5, 1.0 }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = stretchByPoint (note, c.index, c.t, 5.0);
        EXPECT_EQ (result.kind, c.kind);
        EXPECT_NEAR (result.start, c.start, 1e-9);
        EXPECT_NEAR (result.length, c.length, 1e-9);
        expectTimes (result.points, c.times);
        EXPECT_EQ (result.draggedIndex, c.draggedIndex);
        // Only a stretch writes the new value of 5 into the dragged point; a plain move leaves
        // that to the caller.
        if (c.kind != PointStretch::Kind::none)
        {
            EXPECT_DOUBLE_EQ (result.points[(size_t) result.draggedIndex].v, 5.0);
        }
    }

    // Handles keep their length in beats when the note grows threefold.
    const auto longer = stretchByPoint (note, 2, 3.0, 0.0);
    // Handle widths are fractions too, so keeping 0.1 beat in a note three times as long gives
    // 0.1/3.
    EXPECT_NEAR (longer.points[1].hox, 0.1 / 3.0, 1e-12);
    EXPECT_NEAR (longer.points[1].hix, -0.1 / 3.0, 1e-12);
}

TEST (RollPointDrag, ClampsToTheBendRangeAndSnapsToSemitonesAndTheScale)
{
    struct Case
    {
        const char* name;
        int bendRange;
        double rows;        // dragged up
        bool ctrl, scaleLock;
        double value;
        bool warned;
    };
    // Without Ctrl the value rounds to whole semitones, so 2.4 becomes 2. Scale lock in C major
    // sends +1 (C#) back to 0. A pull past the bend range stops at the range and shows the
    // warning.
    const Case cases[] = {
        { "MPE range 48 stops a 50-semitone drag", 48, 50.0, false, false, 48.0, true },
        { "pitch-wheel range 12", 12, 50.0, false, false, 12.0, true },
        { "whole semitones", 48, 2.4, false, false, 2.0, false },
        { "Ctrl: free", 48, 2.4, true, false, 2.4, false },
        { "scale lock: C major has no C#", 48, 1.0, false, true, 0.0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        F f;
        f.bendRange = c.bendRange;
        f.model.scaleHighlight.on = f.model.scaleHighlight.lockToScale = c.scaleLock;
        f.model.tools.currentTool = pointTool;
        const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
        const auto x = F::xOf (3.0);
        const auto y = centreOf (60);
        f.press (x, y, withMods (false, c.ctrl, false));
        f.drag (x, y - (float) c.rows * rollTestSketch::rowHeight);
        EXPECT_NEAR (f.find (id)->pitchPoints[1].v, c.value, 1e-4);
        const auto warning = "Max pitch bend range reached (+/-" + juce::String (c.bendRange) + "st)";
        EXPECT_EQ (f.model.status.statusMessage, c.warned ? warning : juce::String());
        // Dragging back inside the range clears the warning.
        f.drag (x, y);
        EXPECT_TRUE (f.model.status.statusMessage.isEmpty());
        f.release (x, y);
        EXPECT_EQ (f.store.getUndoStepCount(), 1u);
    }
}

TEST (RollPointDrag, TheLastPointCrushesTheMiddleOnesAndKeepsBeingDragged)
{
    F f;
    f.model.tools.currentTool = pointTool;
    const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.4, 1.0 }, { 0.6, 1.0 }, { 1.0, 0.0 } }));
    const auto y = centreOf (60);
    f.press (F::xOf (4.0), y);
    EXPECT_TRUE (f.model.overlays.pointDragging);
    // Dragging the end from beat 4 back to 2.5 passes the points at beats 2.8 and 3.2. Both are
    // dropped, the length becomes 0.5, and the dragged point is now index 1.
    f.drag (F::xOf (2.5), y);
    ASSERT_EQ (f.find (id)->pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (f.find (id)->lengthBeats, 0.5);
    EXPECT_EQ (f.model.overlays.dragPointIndex, 1);

    // Still dragged: back out past the old end, the note follows.
    f.drag (F::xOf (5.0), y);
    // Out to beat 5 the length becomes 3. The crushed points do not come back until undo.
    EXPECT_DOUBLE_EQ (f.find (id)->lengthBeats, 3.0);
    f.release (F::xOf (5.0), y);
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);
    f.store.undo();
    f.notes = f.store.copyNotes();
    EXPECT_EQ (f.find (id)->pitchPoints.size(), 4u);
    EXPECT_DOUBLE_EQ (f.find (id)->lengthBeats, 2.0);
}

TEST (RollPointDrag, SelectedPointsMoveTogetherAndAFirstPointGrowsItsNoteLeft)
{
    F f;
    f.model.tools.currentTool = pointTool;
    const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
    f.model.selection.selectedPoints = { { id, 0 }, { id, 1 } };
    f.press (F::xOf (2.0), centreOf (60));
    // Dragging point 0 a beat left moves the start to 1 while the end stays at 4, so the length is
    // 3. Selected point 1 moves from beat 3 to 2, which is t 1/3 of the new note.
    f.drag (F::xOf (1.0), centreOf (61));
    f.release (F::xOf (1.0), centreOf (61));
    const auto* note = f.find (id);
    EXPECT_DOUBLE_EQ (note->startBeat, 1.0);
    EXPECT_DOUBLE_EQ (note->lengthBeats, 3.0);
    // The selected points moved a beat left and up one; the last kept its beat.
    EXPECT_NEAR (note->pitchPoints[1].t, 1.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ (note->pitchPoints[1].v, 1.0);
    EXPECT_DOUBLE_EQ (note->pitchPoints[0].v, 1.0);
    EXPECT_NEAR (note->pitchPoints[2].t, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ (note->pitchPoints[2].v, 0.0);
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);
}

TEST (RollHandleDrag, APulledHandleWaitsEightPixelsAndTheDirectionPicksItsSide)
{
    for (const bool left : { false, true })
    {
        SCOPED_TRACE (left ? "left: in-handle" : "right: out-handle");
        F f;
        f.model.tools.currentTool = pointTool;
        const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
        const auto x = F::xOf (3.0);
        const auto y = centreOf (60);
        f.press (x, y, withMods (false, false, true));
        EXPECT_TRUE (f.model.drags.handleDrag.pending);
        // 5 px is under the 8 px threshold, so no handles appear yet.
        f.drag (x + (left ? -5.0f : 5.0f), y);
        EXPECT_FALSE (f.find (id)->pitchPoints[1].hasHandles());

        f.drag (x + (left ? -30.0f : 30.0f), y - rollTestSketch::rowHeight);
        const auto& point = f.find (id)->pitchPoints[1];
        const auto dragged = left ? point.hix : point.hox;
        // The note is 2 beats, or 120 px, so 30 px is a handle 0.25 wide. One row up gives the
        // handle a height of 1.
        EXPECT_NEAR (dragged, (left ? -30.0 : 30.0) / 120.0, 1e-6);
        EXPECT_NEAR (left ? point.hiy : point.hoy, 1.0, 1e-6);
        // Unbroken: the other side mirrors it.
        EXPECT_NEAR (left ? point.hox : point.hix, -dragged, 1e-6);
        f.release (x, y);
        EXPECT_EQ (f.store.getUndoStepCount(), 1u);
    }
}

TEST (RollHandleDrag, CtrlOnABrokenPointSwingsTheOtherHandleTheOppositeWay)
{
    F f;
    f.model.tools.currentTool = pointTool;
    PitchPoint middle { 0.5, 0.0, -0.25, 0.0, 0.25, 0.0, true };
    const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, middle, { 1.0, 0.0 } }));
    // The out-handle's end is a quarter of the note (30 px) right of the point.
    const auto x = F::xOf (3.5);
    const auto y = centreOf (60);
    f.press (x, y, withMods (false, true, true));
    ASSERT_TRUE (f.model.drags.handleDrag.active);
    f.drag (x, y - rollTestSketch::rowHeight);
    const auto& point = f.find (id)->pitchPoints[1];
    EXPECT_NEAR (point.hoy, 1.0, 1e-6);
    EXPECT_NEAR (point.hiy, -1.0, 1e-6);
    // The in-handle turns the opposite way in height, and the two x widths still cancel.
    EXPECT_NEAR (point.hox + point.hix, 0.0, 1e-6);
    f.release (x, y - rollTestSketch::rowHeight);
}

TEST (RollMiddleButton, ASecondPressSoonAndNearStraightensTheSegment)
{
    struct Case
    {
        const char* name;
        std::int64_t laterMs;
        float movedPx;
        bool straightened;
    };
    // A second press straightens the segment only if it comes under 400 ms and within 20 px of the
    // first. 399 ms and 19 px pass; 400 ms and 21 px do not, and start a bend instead.
    const Case cases[] = {
        { "100 ms, same place", 100, 0.0f, true },
        { "399 ms", 399, 0.0f, true },
        { "400 ms is too late", 400, 0.0f, false },
        { "19 px away", 100, 19.0f, true },
        { "21 px is too far", 100, 21.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        F f;
        // A flat segment along the row's centre, barely bent by its handles.
        const auto id = f.add (makeNote (0, 60, 1.0, 4.0, { { 0.0, 0.0, 0, 0, 0.05, 0.02 }, { 1.0, 0.0, -0.05, -0.02, 0, 0 } }));
        const auto x = F::xOf (3.0);
        const auto y = centreOf (60);
        f.click (x, y, middleButton());
        EXPECT_FALSE (f.model.drags.segmentBend.active);
        f.clock.advance (c.laterMs);
        f.press (x + c.movedPx, y, middleButton());
        const auto& points = f.find (id)->pitchPoints;
        EXPECT_EQ (! points[0].hasHandles() && ! points[1].hasHandles(), c.straightened);
        EXPECT_EQ (f.model.drags.segmentBend.active, ! c.straightened);
        f.release (x + c.movedPx, y);
    }
}

TEST (RollMiddleButton, BendsASegmentOntoThePointerAndClearsOrPullsHandlesOnPoints)
{
    F f;
    const auto id = f.add (makeNote (0, 60, 1.0, 4.0, { { 0.0, 0.0 }, { 1.0, 0.0 } }));
    const auto y = centreOf (60);
    f.press (F::xOf (3.0), y, middleButton());
    // Pulling the middle of the four-beat segment two rows up gives each end a handle half the
    // note wide and 2 semitones high, pointing inward.
    f.drag (F::xOf (3.0), y - 2 * rollTestSketch::rowHeight);
    f.release (F::xOf (3.0), y - 2 * rollTestSketch::rowHeight);
    const auto& points = f.find (id)->pitchPoints;
    EXPECT_NEAR (points[0].hox, 0.5, 1e-6);
    EXPECT_NEAR (points[0].hoy, 2.0, 1e-6);
    EXPECT_NEAR (points[1].hix, -0.5, 1e-6);
    EXPECT_NEAR (points[1].hiy, 2.0, 1e-6);
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);

    // A middle click on a point with handles takes them away, as one more step.
    f.click (F::xOf (1.0), y, middleButton());
    EXPECT_FALSE (f.find (id)->pitchPoints[0].hasHandles());
    EXPECT_EQ (f.store.getUndoStepCount(), 2u);
    // Without handles the press pulls new ones.
    f.press (F::xOf (1.0), y, middleButton());
    EXPECT_TRUE (f.model.drags.handleDrag.pending);
    // Half a beat of a four-beat note is a handle 0.125 wide.
    f.drag (F::xOf (1.5), y);
    EXPECT_NEAR (f.find (id)->pitchPoints[0].hox, 0.125, 1e-6);
    f.release (F::xOf (1.5), y);
}

TEST (RollAltPress, OnlyThePointToolStraightensOnASecondAltPress)
{
    for (const int tool : { (int) pointTool, (int) pencilTool })
    {
        SCOPED_TRACE (tool == pointTool ? "Point" : "Pencil");
        F f;
        f.model.tools.currentTool = tool;
        const auto id = f.add (makeNote (0, 60, 1.0, 4.0, { { 0.0, 0.0, 0, 0, 0.05, 0.02 }, { 1.0, 0.0, -0.05, -0.02, 0, 0 } }));
        const auto x = F::xOf (3.0);
        const auto y = centreOf (60);
        f.click (x, y, withMods (false, false, true));
        f.clock.advance (150);
        f.click (x, y, withMods (false, false, true));
        // Only the Point tool removes the handles on the second Alt click; the Pencil tool keeps
        // them.
        EXPECT_EQ (f.find (id)->pitchPoints[0].hasHandles(), tool == pencilTool);
    }
}

TEST (RollEraseDrag, AStrokeOverManyNotesIsOneUndoStep)
{
    F f;
    for (int i = 0; i < 150; ++i)
        f.add (makeNote (0, 60, i * 0.25, 0.25));
    const auto steps = f.store.getUndoStepCount();

    // A right press on empty space, above the row of notes, arms the stroke.
    RollPointer right;
    right.rightButton = true;
    // A right press on row 62, which holds no notes, arms the erase stroke before the pointer
    // reaches row 60.
    f.press (F::xOf (0.1), centreOf (62), right);
    for (int i = 0; i < 150; ++i)
    {
        // Scrolling by a quarter beat at each step walks the fixed pointer over one note after
        // another.
        f.model.view.scrollX = (float) (i * 0.25);
        f.drag (F::xOf (0.1), centreOf (60));
    }
    f.release (F::xOf (0.1), centreOf (60));
    EXPECT_TRUE (f.notes.empty());
    // All 150 deletions together add a single undo step.
    EXPECT_EQ (f.store.getUndoStepCount(), steps + 1);
    f.store.undo();
    EXPECT_EQ (f.store.copyNotes().size(), 150u);
}

TEST (PitchLfoRebuild, AnchorsFollowPointsWithinReachAndFallBackWhenCrossed)
{
    const std::vector<PitchPoint> points { { 0.0, 0.0 }, { 0.28, 1.0 }, { 0.78, 2.0 }, { 1.0, 0.0 } };
    struct Case
    {
        double stored, anchor;
    };
    // A stored time snaps to the nearest point within reach: 0.25 to 0.28, 0.74 to 0.78, 0.96 to
    // 1.0. Times 0.1 or more from any point, such as 0.18 and 0.9, stay as they are.
    for (const auto c : { Case { 0.25, 0.28 }, Case { 0.18, 0.18 }, Case { 0.74, 0.78 }, Case { 0.9, 0.9 }, Case { 0.96, 1.0 } })
        EXPECT_DOUBLE_EQ (findLfoAnchorTime (points, c.stored), c.anchor) << c.stored;
    // With no points, the stored time comes back unchanged.
    EXPECT_DOUBLE_EQ (findLfoAnchorTime ({}, 0.3), 0.3);

    F f;
    PitchLfo lfo;
    lfo.t0 = 0.25;
    lfo.t1 = 0.75;
    lfo.SP = { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.75, -1.0 }, { 1.0, 0.0 } };
    auto note = makeNote (0, 60, 0.0, 4.0, points);
    note.pitchLfos = { lfo };
    const auto id = f.add (note);
    auto edit = f.context();
    rebuildPitchLfoPoints (edit, id);
    f.notes = f.store.copyNotes();
    const auto& rebuilt = f.find (id)->pitchLfos.at (0);
    // The ends move onto the points at 0.28 and 0.78 and take those points' values, 1 and 2, as p0
    // and p1. The generated points stay inside the new span.
    EXPECT_DOUBLE_EQ (rebuilt.t0, 0.28);
    EXPECT_DOUBLE_EQ (rebuilt.t1, 0.78);
    EXPECT_DOUBLE_EQ (rebuilt.p0, 1.0);
    EXPECT_DOUBLE_EQ (rebuilt.p1, 2.0);
    ASSERT_FALSE (rebuilt.GP.empty());
    EXPECT_GE (rebuilt.GP.front().t, 0.28 - 1e-9);
    EXPECT_LE (rebuilt.GP.back().t, 0.78 + 1e-9);

    // Both ends drawn to one point: the stored span stays.
    PitchLfo crossing = lfo;
    // 0.47 and 0.53 would both snap to the point at 0.5. That would collapse the span, so the
    // stored times are kept.
    crossing.t0 = 0.47;
    crossing.t1 = 0.53;
    auto other = makeNote (0, 70, 0.0, 4.0, { { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 1.0 } });
    other.pitchLfos = { crossing };
    const auto otherId = f.add (other);
    auto otherEdit = f.context();
    rebuildPitchLfoPoints (otherEdit, otherId);
    f.notes = f.store.copyNotes();
    EXPECT_DOUBLE_EQ (f.find (otherId)->pitchLfos.at (0).t0, 0.47);
    EXPECT_DOUBLE_EQ (f.find (otherId)->pitchLfos.at (0).t1, 0.53);
}

namespace
{
// An open LFO dialog as the pitch drags see it.
struct FakeLfoDialog : LfoDialogAnchors
{
    int noteId = -1;
    // Returned by reference, so the drag can write the moved values straight into the dialog's
    // base copy.
    std::vector<PitchPoint> base;
    int start = 0, end = 1;
    int segments = 0;
    double lastStartV = 0.0;

    int getEditedNoteId() const override { return noteId; }
    std::vector<PitchPoint>& getBasePoints() override { return base; }
    int getStartIndex() const override { return start; }
    int getEndIndex() const override { return end; }
    void setBaseCopy (const std::vector<PitchPoint>&) override {}
    void setBaseCurve (std::function<double (double)>) override {}
    // Counts the segment updates and keeps the last start value, for the test to read.
    void setSegment (double, double startV, double, double) override
    {
        ++segments;
        lastStartV = startV;
    }
};
} // namespace

TEST (RollPointDrag, AnOpenLfoDialogFollowsItsDraggedAnchor)
{
    F f;
    FakeLfoDialog dialog;
    f.services.lfoDialog = &dialog;
    f.model.tools.currentTool = pointTool;
    const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
    dialog.noteId = id;
    dialog.base = f.find (id)->pitchPoints;
    // The dialog's segment starts at point 1, the point the drag below moves.
    dialog.start = 1;
    dialog.end = 2;
    f.press (F::xOf (3.0), centreOf (60));
    f.drag (F::xOf (3.0), centreOf (63));
    EXPECT_GE (dialog.segments, 1);
    // Three rows up puts both the dialog's base point and the start value it was last sent at 3
    // semitones.
    EXPECT_DOUBLE_EQ (dialog.base[1].v, 3.0);
    EXPECT_DOUBLE_EQ (dialog.lastStartV, 3.0);
    f.release (F::xOf (3.0), centreOf (63));
}
