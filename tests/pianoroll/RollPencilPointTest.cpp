/*
 * Drives the pencil tool through the main-road fixture: clicks, presses, drags and releases at
 * beat and row positions go in, and the tests check the notes, the selection, the undo step count
 * and the MIDI the preview sends. The cases cover placing notes on the grid and the scale, moving,
 * resizing and copying them, editing segments with a hold timeout, drawing curves point by point,
 * box selection, and a press that arrives after a lost release. Each gesture is expected to add at
 * most one undo step, and undoing it restores the notes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RollMainRoadFixture.h"
#include "pianoroll/input/SegmentMoveGesture.h"

using rollTestSketch::centreOf;
using rollTestSketch::makeNote;

namespace
{
using F = RollMainRoadFixture;

// Preview notes are checked on MIDI channel 16, with the exact pitch and velocity.
bool isNoteOn (const juce::MidiMessage& m, int pitch, int velocity)
{
    return m.isNoteOn() && m.getChannel() == 16 && m.getNoteNumber() == pitch && m.getVelocity() == velocity;
}
} // namespace

TEST (RollPencilPress, PlacesNotesOnTheGridAndTheScaleUnlessTheCellIsTaken)
{
    struct Case
    {
        const char* name;
        double beat;
        int row;
        bool alt, triplet, scaleLock;
        double lastLength;
        // The blocking note occupies pitch 60 from beat 3 to 4. A ghosted one is added too, but
        // must not block placement.
        int blockingNote;       // 0 none, 1 plain, 2 ghosted: pitch 60 at beat 3 .. 4
        bool placed;
        double start, length;
        int pitch;
    };
    // Worked cases on the quarter grid: 3.4 snaps to 3.5, and a last length of 0.05 is raised to
    // 0.125. With Alt the beat stays at 3.4. On the triplet grid the nearest third is 10/3. Beat
    // 5.1 snaps to 5.0 with the last length of 2.5. Scale lock moves row 61 to 60. Beat 2.9 snaps
    // to 3.0, inside the taken cell, so nothing is placed.
    const Case cases[] = {
        { "nearest quarter line, at least 1/8 long", 3.4, 62, false, false, false, 0.05, 0, true, 3.5, 0.125, 62 },
        { "Alt keeps the beat", 3.4, 62, true, false, false, 1.0, 0, true, 3.4, 1.0, 62 },
        { "triplet grid: thirds", 3.4, 62, false, true, false, 1.0, 0, true, 10.0 / 3.0, 1.0, 62 },
        { "the last length", 5.1, 62, false, false, false, 2.5, 0, true, 5.0, 2.5, 62 },
        { "scale lock: C# to the root", 5.0, 61, false, false, true, 1.0, 0, true, 5.0, 1.0, 60 },
        { "just before a note, snapped into its cell", 2.9, 60, false, false, false, 1.0, 1, false, 0, 0, 0 },
        { "a ghosted note leaves the cell free", 3.4, 60, false, false, false, 1.0, 2, true, 3.5, 1.0, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        F f;
        f.model.tools.tripletGrid = c.triplet;
        f.model.tools.lastNoteLength = c.lastLength;
        f.model.scaleHighlight.on = f.model.scaleHighlight.lockToScale = c.scaleLock;
        f.model.scaleHighlight.root = 0;
        f.model.scaleHighlight.scaleIndex = 0;
        if (c.blockingNote != 0)
        {
            auto blocking = makeNote (0, 60, 3.0, 1.0);
            blocking.ghosted = c.blockingNote == 2;
            f.add (blocking);
        }
        // A made-up focus id is set first, so a failed placement can be seen resetting it to -1.
        f.model.selection.focusNoteId = 77;
        const auto before = f.notes.size();
        const auto undoBefore = f.store.getUndoStepCount();

        f.click (F::xOf (c.beat), centreOf (c.row), withMods (false, false, c.alt));

        ASSERT_EQ (f.notes.size(), before + (c.placed ? 1 : 0));
        EXPECT_EQ (f.store.getUndoStepCount(), undoBefore + (c.placed ? 1 : 0));
        if (! c.placed)
        {
            // A refused placement clears the focus and sounds nothing.
            EXPECT_EQ (f.model.selection.focusNoteId, -1);
            for (const auto& m : f.sent)
                EXPECT_FALSE (m.isNoteOn());
            continue;
        }
        const auto& placed = f.notes.back();
        EXPECT_NEAR (placed.startBeat, c.start, 1e-6);
        EXPECT_NEAR (placed.lengthBeats, c.length, 1e-9);
        EXPECT_EQ (placed.noteNumber, c.pitch);
        // The stored velocity is 100, while the preview note-on is sent at 80.
        EXPECT_EQ (placed.velocity, 100);
        // A new note starts with two pressure points.
        EXPECT_EQ (placed.pressurePoints.size(), 2u);
        EXPECT_EQ (f.model.selection.focusNoteId, placed.id);
        EXPECT_EQ (f.model.selection.selectedNotes, std::set<int> { placed.id });

        // Centre wheel, expression, note-on at 80; then the release.
        ASSERT_GE (f.sent.size(), 7u);
        // The first message centres the pitch wheel at 8192, and the fifth is the note-on. All
        // sound off and all notes off are the last two messages, sent on release.
        EXPECT_TRUE (f.sent[0].isPitchWheel() && f.sent[0].getPitchWheelValue() == 8192);
        EXPECT_TRUE (isNoteOn (f.sent[4], c.pitch, 80));
        EXPECT_TRUE (f.sent[f.sent.size() - 2].isAllSoundOff());
        EXPECT_TRUE (f.sent.back().isAllNotesOff());
    }
}

TEST (RollPencilPress, NewNoteDragCarriesTheNoteAndAltSetsTheNextLength)
{
    F f;
    // The 5 px drag stays in the row. The next drag to beat 4.1 snaps the start to 4.0 and moves
    // the note to row 63.
    f.press (F::xOf (2.0), centreOf (60));
    f.drag (F::xOf (2.0) + 5, centreOf (60));
    f.drag (F::xOf (4.1), centreOf (63));
    ASSERT_EQ (f.notes.size(), 1u);
    EXPECT_DOUBLE_EQ (f.notes[0].startBeat, 4.0);
    EXPECT_EQ (f.notes[0].noteNumber, 63);
    // Crossing rows re-sounds the preview; staying in one does not.
    int noteOns = 0;
    for (const auto& m : f.sent)
        noteOns += m.isNoteOn() ? 1 : 0;
    // One note-on from the press and one from the row change.
    EXPECT_EQ (noteOns, 2);
    f.release (F::xOf (4.1), centreOf (63));
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);

    // Alt: the drag sets the length (a quarter at least), and the next click uses it.
    f.press (F::xOf (8.0), centreOf (60));
    f.held.alt = true;
    // With Alt, the drag left from beat 8 to 7 gives no negative length: it holds at the 0.25
    // minimum.
    f.drag (F::xOf (7.0), centreOf (60));
    EXPECT_DOUBLE_EQ (f.notes.back().lengthBeats, 0.25);
    // From beat 8 to 10.6 is 2.6 beats, which snaps to 2.5 on the quarter grid.
    f.drag (F::xOf (10.6), centreOf (60));
    EXPECT_DOUBLE_EQ (f.notes.back().lengthBeats, 2.5);
    f.release (F::xOf (10.6), centreOf (60));
    EXPECT_DOUBLE_EQ (f.model.tools.lastNoteLength, 2.5);
    EXPECT_EQ (f.store.getUndoStepCount(), 2u);
}

TEST (RollPencilPress, NoteDragsMoveResizeAndDuplicateAsOneUndoStep)
{
    struct Case
    {
        const char* name;
        RollPointer mods;
        // At 60 px per beat, the note's x range of 160 to 220 means beat b sits at 40 + 60 b.
        float pressX;            // a plain note at pitch 60, beats 2 .. 3 (x 160 .. 220)
        float dx, dy;
        size_t notesAfter;
        double start, length;    // of the last note in the list
        int pitch;
        int undoSteps;
    };
    const float row = rollTestSketch::rowHeight;
    // Moving 40 px is 2/3 of a beat: the start of 2.667 snaps to 2.75, and stays 2.667 with Alt.
    // Pressing 3 px inside the end at 217 and moving 61 px puts the end at beat 4.017, which snaps
    // to 4, giving a length of 2. Pressing at the start edge, 161, and moving 30 px trims the
    // start to 2.5. A 200 px pull with Alt stops at 1/64 before the end.
    const Case cases[] = {
        { "move one beat and two rows", {}, 180, 60, -2 * row, 1, 3.0, 1.0, 62, 1 },
        { "the anchor lands on the grid", {}, 180, 40, 0, 1, 2.75, 1.0, 60, 1 },
        { "Alt moves freely", withMods (false, false, true), 180, 40, 0, 1, 2.0 + 40.0 / 60.0, 1.0, 60, 1 },
        { "end edge within its zone resizes", {}, 217, 61, 0, 1, 2.0, 2.0, 60, 1 },
        { "start edge trims, the end stays", {}, 161, 30, 0, 1, 2.5, 0.5, 60, 1 },
        { "start edge stops 1/64 before the end", withMods (false, false, true), 161, 200, 0, 1, 3.0 - 1.0 / 64.0, 1.0 / 64.0, 60, 1 },
        { "Shift: 5 px makes a copy that moves", withMods (true, false, false), 180, 60, 0, 2, 3.0, 1.0, 60, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        F f;
        const auto id = f.add (makeNote (0, 60, 2.0, 1.0));
        const auto y = centreOf (60);
        f.press (c.pressX, y, c.mods);
        // The drag goes in two steps, so the gesture sees movement between press and end. In the
        // Shift case the first 30 px already passes the 5 px copy threshold.
        f.drag (c.pressX + c.dx / 2, y + c.dy / 2);
        f.drag (c.pressX + c.dx, y + c.dy);
        f.release (c.pressX + c.dx, y + c.dy);

        ASSERT_EQ (f.notes.size(), c.notesAfter);
        const auto& last = f.notes.back();
        EXPECT_NEAR (last.startBeat, c.start, 1e-9);
        EXPECT_NEAR (last.lengthBeats, c.length, 1e-9);
        EXPECT_EQ (last.noteNumber, c.pitch);
        EXPECT_EQ ((int) f.store.getUndoStepCount(), c.undoSteps);
        if (c.notesAfter == 2)
        {
            // The Shift copy is the last note in the list, and the original is left at beat 2.
            EXPECT_DOUBLE_EQ (f.find (id)->startBeat, 2.0);
        }

        // Undo takes the whole gesture back.
        for (int i = 0; i < c.undoSteps; ++i)
            f.store.undo();
        f.notes = f.store.copyNotes();
        ASSERT_EQ (f.notes.size(), 1u);
        EXPECT_DOUBLE_EQ (f.notes[0].startBeat, 2.0);
        EXPECT_DOUBLE_EQ (f.notes[0].lengthBeats, 1.0);
    }
}

TEST (RollPencilPress, ShiftPressThatNeverMovesAddsAPointInsteadOfACopy)
{
    F f;
    const auto id = f.add (makeNote (0, 60, 2.0, 1.0));
    // The pointer sits 0.4 of a row above the centre of row 60, and it will move only 4 px, below
    // the 5 px copy threshold.
    const auto y = centreOf (60) - 0.4f * rollTestSketch::rowHeight;
    f.press (190, y, withMods (true, false, false));
    f.drag (194, y);
    f.release (194, y);
    ASSERT_EQ (f.notes.size(), 1u);
    const auto& points = f.find (id)->pitchPoints;
    ASSERT_EQ (points.size(), 3u);
    // x 190 is beat 2.5, halfway through the note, so the new point sits in the middle at t 0.5
    // with a value of 0.4 semitones.
    EXPECT_NEAR (points[1].t, 0.5, 1e-9);
    EXPECT_NEAR (points[1].v, 0.4, 1e-4);
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);
}

TEST (RollPencilPress, CtrlBendsTheCurveByTheFractionAndLettingGoTakesItBack)
{
    F f;
    const auto id = f.add (makeNote (0, 60, 2.0, 1.0, { { 0.0, 0.0 }, { 1.0, 0.0 } }));
    // One of two selected notes: the press moves notes, not a segment.
    const auto other = f.add (makeNote (0, 50, 6.0, 1.0));
    // Two notes are selected, so the press moves notes instead of starting a segment edit.
    f.model.selection.selectedNotes = { id, other };
    const auto y = centreOf (60);
    f.press (190, y);
    f.held.ctrl = true;
    // Pulling 1.3 rows up with Ctrl moves the note a whole semitone to 61 and puts the remaining
    // 0.3 into the curve's end point.
    f.drag (190, y - 1.3f * rollTestSketch::rowHeight);
    EXPECT_EQ (f.find (id)->noteNumber, 61);
    EXPECT_NEAR (f.find (id)->pitchPoints[1].v, 0.3, 1e-4);
    f.held.ctrl = false;
    // Letting go of Ctrl takes the bend back to 0 but leaves the note on 61.
    f.drag (190, y - 1.3f * rollTestSketch::rowHeight);
    EXPECT_EQ (f.find (id)->noteNumber, 61);
    EXPECT_NEAR (f.find (id)->pitchPoints[1].v, 0.0, 1e-9);
    f.release (190, y - 1.3f * rollTestSketch::rowHeight);
}

TEST (RollPencilPress, GrabbingOneNotePreviewsItsCurveButASelectionIsSilent)
{
    F f;
    const auto id = f.add (makeNote (0, 60, 2.0, 1.0, { { 0.0, 0.0 }, { 1.0, 4.0 } }));
    // A quarter into the note the straight line between the points is at +1.
    f.press (F::xOf (2.25), centreOf (60) - rollTestSketch::rowHeight);
    ASSERT_GE (f.sent.size(), 5u);
    // The wheel sits 171 steps above the centre of 8192, the offset for the +1 semitone the curve
    // reaches at that beat.
    EXPECT_EQ (f.sent[0].getPitchWheelValue(), 8192 + 171);
    EXPECT_TRUE (isNoteOn (f.sent[4], 60, 80));
    f.release (F::xOf (2.25), centreOf (60) - rollTestSketch::rowHeight);

    f.sent.clear();
    f.add (makeNote (0, 64, 2.0, 1.0));
    f.add (makeNote (0, 67, 2.0, 1.0));
    // Once three notes are selected, grabbing one of them sends no preview note-on.
    f.model.selection.selectedNotes = { id, id + 1, id + 2 };
    f.press (F::xOf (2.5), centreOf (64));
    for (const auto& m : f.sent)
        EXPECT_FALSE (m.isNoteOn());
    f.release (F::xOf (2.5), centreOf (64));
}

TEST (RollPencilPress, SegmentEditHeldStillGivesWayToTheSelectionBoxAfter400Milliseconds)
{
    F f;
    const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
    // Beat 2.6 is t 0.3 of the two-beat note, between points 0 and 1, so the press selects that
    // segment's two points and waits before editing.
    f.press (F::xOf (2.6), centreOf (60));
    EXPECT_TRUE (f.model.drags.segmentEdit.pending);
    // The press itself has already recorded one undo step, and the timeout later adds none.
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);
    EXPECT_EQ (f.model.selection.selectedPoints, (std::set<PointRef> { { id, 0 }, { id, 1 } }));

    auto edit = f.context();
    // At 399 ms the edit still waits. At 400 ms it gives way to the selection box and leaves the
    // note where it was.
    f.clock.advance (399);
    EXPECT_FALSE (SegmentMoveGesture::checkTimeout (edit));
    f.clock.advance (1);
    EXPECT_TRUE (SegmentMoveGesture::checkTimeout (edit));
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);
    EXPECT_TRUE (f.model.overlays.selectionBoxActive);
    f.release (F::xOf (2.6), centreOf (60));
    EXPECT_DOUBLE_EQ (f.find (id)->startBeat, 2.0);
}

TEST (RollPencilPress, SegmentDragMovesBothPointsAndStretchesAtTheEnds)
{
    F f;
    const auto id = f.add (makeNote (0, 60, 2.0, 2.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
    // The second segment (beats 3 .. 4) dragged one beat right and two up.
    f.press (F::xOf (3.5), centreOf (60));
    // The segment's end point moves from beat 4 to 5 and pulls the note end with it, giving a
    // length of 3. Point 1 moves from beat 3 to 4, which is t 2/3. Both points rise by 2
    // semitones.
    f.drag (F::xOf (4.5), centreOf (62));
    f.release (F::xOf (4.5), centreOf (62));
    const auto* note = f.find (id);
    EXPECT_DOUBLE_EQ (note->startBeat, 2.0);
    EXPECT_DOUBLE_EQ (note->lengthBeats, 3.0);
    ASSERT_EQ (note->pitchPoints.size(), 3u);
    EXPECT_NEAR (note->pitchPoints[1].t, 2.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ (note->pitchPoints[1].v, 2.0);
    EXPECT_DOUBLE_EQ (note->pitchPoints[2].v, 2.0);
    EXPECT_FALSE (f.model.drags.segmentEdit.pending);
    EXPECT_EQ (f.store.getUndoStepCount(), 1u);
}

TEST (RollPencilPress, ShiftClicksDrawACurvePointByPoint)
{
    F f;
    // A Shift click on empty space makes a one-beat note at the unsnapped beat 2.3, with one curve
    // point.
    f.click (F::xOf (2.3), centreOf (60), withMods (true, false, false));
    ASSERT_EQ (f.notes.size(), 1u);
    EXPECT_NEAR (f.notes[0].startBeat, 2.3, 1e-6);
    EXPECT_DOUBLE_EQ (f.notes[0].lengthBeats, 1.0);
    ASSERT_EQ (f.notes[0].pitchPoints.size(), 1u);

    // Right of its end: the note reaches the press, with a point there.
    f.click (F::xOf (4.3), centreOf (60) - 1.5f * rollTestSketch::rowHeight, withMods (true, false, false));
    ASSERT_EQ (f.notes.size(), 1u);
    EXPECT_NEAR (f.notes[0].lengthBeats, 2.0, 1e-6);
    ASSERT_EQ (f.notes[0].pitchPoints.size(), 2u);
    EXPECT_NEAR (f.notes[0].pitchPoints[1].t, 1.0, 1e-6);
    EXPECT_NEAR (f.notes[0].pitchPoints[1].v, 1.5, 1e-6);
    EXPECT_EQ (f.store.getUndoStepCount(), 2u);
}

TEST (RollPencilPress, CtrlDragOnEmptySpaceSelectsNotesAndShowsTheBox)
{
    F f;
    const auto a = f.add (makeNote (0, 60, 2.0, 1.0));
    f.add (makeNote (0, 60, 6.0, 1.0));
    // The Ctrl box runs from beat 1.5 to 3.5 over rows 58 to 62. It takes in the note at beats 2
    // to 3 and not the one at 6, and selecting adds no undo step.
    f.press (F::xOf (1.5), centreOf (62), withMods (false, true, false));
    f.drag (F::xOf (3.5), centreOf (58));
    f.release (F::xOf (3.5), centreOf (58));
    EXPECT_EQ (f.model.selection.selectedNotes, std::set<int> { a });
    EXPECT_TRUE (f.model.overlays.selectionBoxActive);
    EXPECT_EQ (f.store.getUndoStepCount(), 0u);
}

TEST (RollPressOrder, ALostReleaseIsClearedByTheNextPressAndDoublePressesArmNothing)
{
    F f;
    f.add (makeNote (0, 60, 2.0, 1.0));
    f.model.overlays.selectionBoxActive = true;
    // Pressing on the note arms a note move, and no release follows.
    f.press (180, centreOf (60));
    EXPECT_TRUE (f.model.drags.noteMove.active);

    // No release: the next press on empty space places a note, nothing moves.
    f.press (F::xOf (8.0), centreOf (65));
    // The next press drops the stale move and places a new note on the empty space.
    EXPECT_FALSE (f.model.drags.noteMove.active);
    EXPECT_EQ (f.model.drags.newNote.noteId, f.notes.back().id);
    f.release (F::xOf (8.0), centreOf (65));

    RollPointer twice;
    twice.clickCount = 2;
    const auto count = f.notes.size();
    // A double click places nothing.
    f.click (F::xOf (12.0), centreOf (65), twice);
    EXPECT_EQ (f.notes.size(), count);
}

TEST (RollPencilPress, AClickedCurvePointStaysWithinTheBendRange)
{
    F f;
    f.bendRange = 12;
    f.click (F::xOf (2.0), centreOf (50), withMods (true, false, false));
    // Twenty rows up would give 20 semitones, but the point value stops at the bend range of 12.
    f.click (F::xOf (4.0), centreOf (50) - 20.0f * rollTestSketch::rowHeight, withMods (true, false, false));
    ASSERT_EQ (f.notes.size(), 1u);
    ASSERT_EQ (f.notes[0].pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (f.notes[0].pitchPoints[1].v, 12.0);
}
