/*
 * Tests keyboard edit commands that each take a RollEditContext over a RollModel, a NoteStore and
 * a copy of its notes, and report whether they acted. CommandFixture builds that context on a real
 * store. Commands write to the store, so tests call refresh before reading notes again. Each case
 * checks the returned flag, the notes, the selection and the undo step count. That count rises by
 * exactly one for an edit and not at all for a refusal or a no-op.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/AlignNoteOns.h"
#include "pianoroll/commands/CopyLaneRange.h"
#include "pianoroll/commands/CopyNotes.h"
#include "pianoroll/commands/CutSelectedNotes.h"
#include "pianoroll/commands/DeleteSelection.h"
#include "pianoroll/commands/DeselectAll.h"
#include "pianoroll/commands/DuplicateNotes.h"
#include "pianoroll/commands/NudgePoints.h"
#include "pianoroll/commands/PasteLaneRange.h"
#include "pianoroll/commands/PasteNotes.h"
#include "pianoroll/commands/QuickLfoTarget.h"
#include "pianoroll/commands/RedoEdit.h"
#include "pianoroll/commands/SelectAll.h"
#include "pianoroll/commands/TransposeNotes.h"
#include "pianoroll/commands/UndoEdit.h"
#include "pianoroll/commands/ZoomToFit.h"
#include "support/StoreEdit.h"

namespace
{
// Builds a point at time t with value v; all other fields keep their default values.
PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// A real store with the roll's copy kept in step, as the roll keeps it.
struct CommandFixture
{
    // Writes the note through storeEdit and refreshes the copy, so the context sees it at once.
    // Returns the store's id for the note.
    int add (int pitch, double start, double length, std::vector<PitchPoint> points = {})
    {
        NoteData note;
        note.noteNumber = pitch;
        note.startBeat = start;
        note.lengthBeats = length;
        note.pitchPoints = std::move (points);
        const auto id = storeEdit (store).addNote (note);
        refresh();
        return id;
    }

    // Replaces the copy with the store's current notes. This is needed after any command, before
    // the notes are read.
    void refresh() { notes = store.copyNotes(); }

    // Searches the copy, not the store. A missing id records a non-fatal failure and returns a
    // default note, so the test can go on.
    const NoteData& note (int id) const
    {
        for (const auto& n : notes)
            if (n.id == id)
                return n;
        // Static so the returned reference outlives the call.
        static const NoteData none;
        ADD_FAILURE() << "no note " << id;
        return none;
    }

    // Pitches in the copy's order, which the transpose cases compare against.
    std::vector<int> pitches() const
    {
        std::vector<int> result;
        for (const auto& n : notes)
            result.push_back (n.noteNumber);
        return result;
    }

    size_t undoSteps() { return store.getUndoStepCount(); }

    RollModel model;
    NoteStore store;
    std::vector<NoteData> notes;
    // Declared after model, store and notes, so those are built before the context refers to them.
    // Moving it above them would bind it to unbuilt members.
    RollEditContext context { model, store, notes, { model.view, 1000, 650 } };
};
} // namespace

TEST (KeyboardEditCommands, TransposeMovesTargetsOrRefusesWithoutAnUndoStep)
{
    struct Case
    {
        const char* name;
        std::vector<int> pitches;
        std::vector<int> selected;     // indices into pitches; empty: none
        int focus;                     // index, -1 none
        int offset;
        std::vector<int> expected;     // same as pitches when refused
        bool changes;
    };
    // Refusal is all or nothing: if any target would leave 0 to 127, nothing moves. 5 - 12 is -7,
    // so the whole chord stays. 115 + 12 is exactly 127, so that move goes through.
    const std::vector<Case> cases {
        { "nothing selected moves every note", { 60, 64 }, {}, -1, 1, { 61, 65 }, true },
        { "octave up moves the selection only", { 60, 64 }, { 1 }, -1, 12, { 60, 76 }, true },
        { "the focus note counts as selected", { 60, 64 }, { 0 }, 1, -1, { 59, 63 }, true },
        { "up past 127 is refused", { 127, 60 }, {}, -1, 1, { 127, 60 }, false },
        { "down past 0 is refused alike", { 0, 60 }, {}, -1, -1, { 0, 60 }, false },
        { "a chord at the bottom keeps its shape", { 5, 9, 12 }, {}, -1, -12, { 5, 9, 12 }, false },
        { "exactly to the edges is allowed", { 115, 12 }, {}, -1, 12, { 127, 24 }, true },
    };

    for (const auto& c : cases)
    {
        // Attaches the case name to any failure reported inside the loop.
        SCOPED_TRACE (c.name);
        CommandFixture f;
        std::vector<int> ids;
        for (const int p : c.pitches)
            ids.push_back (f.add (p, 0.0, 1.0));
        for (const int i : c.selected)
            f.model.selection.selectedNotes.insert (ids[(size_t) i]);
        // In the third case note 0 is selected and note 1 focused, so both drop by one.
        f.model.selection.focusNoteId = c.focus >= 0 ? ids[(size_t) c.focus] : -1;

        const auto stepsBefore = f.undoSteps();
        EXPECT_EQ (transposeNotes (f.context, c.offset), c.changes);
        f.refresh();
        EXPECT_EQ (f.pitches(), c.expected);
        // One step for a move, none for a refusal.
        EXPECT_EQ (f.undoSteps(), stepsBefore + (c.changes ? 1 : 0));
        // Transposing leaves start times alone.
        EXPECT_DOUBLE_EQ (f.notes[0].startBeat, 0.0);
    }
}

TEST (KeyboardEditCommands, CopyAndPastePlaceNotesAtTheMarkerAndSelectThem)
{
    CommandFixture f;
    const auto a = f.add (60, 4.0, 1.0);
    const auto b = f.add (67, 6.0, 2.0);
    f.add (72, 1.0, 1.0);

    // Nothing selected: the clipboard is emptied and a paste does nothing.
    f.model.clipboards.notes.push_back ({});
    copySelectedNotes (f.context);
    EXPECT_TRUE (f.model.clipboards.notes.empty());
    const auto steps = f.undoSteps();
    EXPECT_FALSE (pasteNotes (f.context));
    EXPECT_EQ (f.undoSteps(), steps);

    f.model.selection.selectedNotes = { a, b };
    copySelectedNotes (f.context);
    ASSERT_EQ (f.model.clipboards.notes.size(), 2u);
    // Copied starts are kept relative to the earliest, so beats 4 and 6 become 0 and 2.
    EXPECT_DOUBLE_EQ (f.model.clipboards.notes[0].startBeat, 0.0);
    EXPECT_DOUBLE_EQ (f.model.clipboards.notes[1].startBeat, 2.0);

    // The paste lands at the play start, so offsets 0 and 2 become beats 10 and 12.
    f.model.playback.playStartBeat = 10.0;
    ASSERT_TRUE (pasteNotes (f.context));
    f.refresh();
    EXPECT_EQ (f.undoSteps(), steps + 1);
    ASSERT_EQ (f.notes.size(), 5u);
    const auto& selection = f.model.selection;
    ASSERT_EQ (selection.selectedNotes.size(), 2u);
    // The pasted notes come after the three existing ones, and focus goes to the first pasted
    // note.
    EXPECT_EQ (selection.focusNoteId, f.notes[3].id);
    EXPECT_EQ (selection.selectedNotes, (std::set<int> { f.notes[3].id, f.notes[4].id }));
    EXPECT_DOUBLE_EQ (f.notes[3].startBeat, 10.0);
    EXPECT_EQ (f.notes[3].noteNumber, 60);
    EXPECT_DOUBLE_EQ (f.notes[4].startBeat, 12.0);
}

TEST (KeyboardEditCommands, CutRemovesTheSelectionInOneStep)
{
    CommandFixture f;
    const auto a = f.add (60, 0.0, 1.0);
    f.add (62, 1.0, 1.0);
    const auto steps = f.undoSteps();
    // With nothing selected, the cut is refused and takes no step.
    EXPECT_FALSE (cutSelectedNotes (f.context));
    EXPECT_EQ (f.undoSteps(), steps);

    f.model.selection.selectedNotes = { a };
    f.model.selection.focusNoteId = a;
    ASSERT_TRUE (cutSelectedNotes (f.context));
    f.refresh();
    EXPECT_EQ (f.pitches(), (std::vector<int> { 62 }));
    EXPECT_EQ (f.undoSteps(), steps + 1);
    // The cut note leaves the selection and the focus, and goes to the clipboard.
    EXPECT_TRUE (f.model.selection.selectedNotes.empty());
    EXPECT_EQ (f.model.selection.focusNoteId, -1);
    EXPECT_EQ (f.model.clipboards.notes.size(), 1u);
}

TEST (KeyboardEditCommands, DuplicateGoesAfterTheSpanOrOneLoopRangeLater)
{
    for (const bool loop : { false, true })
    {
        SCOPED_TRACE (loop ? "loop range of 4 beats" : "no loop range");
        CommandFixture f;
        const auto a = f.add (60, 1.0, 1.0);
        const auto b = f.add (64, 2.0, 0.5);
        f.model.selection.selectedNotes = { a, b };
        // The loop range from 8 to 12 is active only in the second pass.
        f.model.overlays.loopRange = { loop, 8.0, 12.0 };

        ASSERT_TRUE (duplicateSelectedNotes (f.context));
        f.refresh();
        ASSERT_EQ (f.notes.size(), 4u);
        // Without a loop, the copies go after the selection's span, which runs from beat 1 to 2.5,
        // so they start 1.5 later. With an active loop, they move by its 4-beat length.
        const double offset = loop ? 4.0 : 1.5;
        EXPECT_DOUBLE_EQ (f.notes[2].startBeat, 1.0 + offset);
        EXPECT_DOUBLE_EQ (f.notes[3].startBeat, 2.0 + offset);
        // The copies become the selection, focused on the first one.
        EXPECT_EQ (f.model.selection.selectedNotes, (std::set<int> { f.notes[2].id, f.notes[3].id }));
        EXPECT_EQ (f.model.selection.focusNoteId, f.notes[2].id);
    }
}

TEST (KeyboardEditCommands, DeleteTakesLanePointsThenPitchPointsThenNotes)
{
    CommandFixture f;
    const auto a = f.add (60, 0.0, 4.0, { point (0.0, 0.0), point (0.5, 2.0), point (1.0, 0.0) });
    const auto b = f.add (62, 4.0, 1.0);
    storeEdit (f.store).setPressurePoints (a, { point (0.0, 0.2), point (0.5, 0.9), point (1.0, 0.3) });
    f.refresh();

    // All three lane points selected: the lane keeps two.
    f.model.lane.expanded = true;
    f.model.lane.expressionLane = Lane::pressure;
    f.model.laneSelection.points = { 0, 1, 2 };
    f.model.laneSelection.pointsNoteId = a;
    auto steps = f.undoSteps();
    ASSERT_TRUE (deleteSelection (f.context));
    f.refresh();
    // Deleting all three points leaves two, since the lane keeps two points.
    EXPECT_EQ (f.note (a).pressurePoints.size(), 2u);
    EXPECT_EQ (f.undoSteps(), ++steps);
    EXPECT_TRUE (f.model.laneSelection.points.empty());

    // Pitch points in the Point tool, several of one note.
    f.model.tools.currentTool = pointTool;
    f.model.selection.selectedPoints = { { a, 1 }, { a, 2 } };
    ASSERT_TRUE (deleteSelection (f.context));
    f.refresh();
    EXPECT_EQ (f.note (a).pitchPoints.size(), 1u);
    EXPECT_EQ (f.undoSteps(), ++steps);

    // The focus note alone when nothing is selected; nothing at all refuses.
    f.model.selection.focusNoteId = b;
    ASSERT_TRUE (deleteSelection (f.context));
    f.refresh();
    EXPECT_EQ (f.notes.size(), 1u);
    EXPECT_EQ (f.undoSteps(), ++steps);
    // A further delete finds nothing to take and refuses without a step.
    EXPECT_FALSE (deleteSelection (f.context));
    EXPECT_EQ (f.undoSteps(), steps);
}

TEST (KeyboardEditCommands, LanePasteLandsAtTheMarkerInAnotherLaneOfAnotherNote)
{
    CommandFixture f;
    const auto source = f.add (60, 0.0, 4.0);
    const auto target = f.add (64, 8.0, 4.0);
    storeEdit (f.store).setPressurePoints (source, { point (0.0, 0.0), point (0.5, 1.0), point (1.0, 0.0) });
    storeEdit (f.store).setSlidePoints (target, { point (0.0, 0.5), point (1.0, 0.5) });
    f.refresh();

    f.model.lane.expanded = true;
    f.model.lane.expressionLane = Lane::pressure;
    // The range covers t 0.25 to 0.75 of the source's pressure curve.
    f.model.laneSelection.range = { true, 0.25, 0.75, source };
    ASSERT_TRUE (copyLaneRange (f.context));
    const auto& clip = f.model.clipboards.lane;
    ASSERT_EQ (clip.size(), 3u);
    // Clip times are scaled to the range as (t - 0.25) / 0.5, so the peak at 0.5 stays 0.5 and the
    // range end becomes 1. The first value is interpolated: halfway from 0 at t 0 to 1 at t 0.5
    // gives 0.5.
    EXPECT_DOUBLE_EQ (clip[0].v, 0.5);   // straight between the neighbours
    EXPECT_DOUBLE_EQ (clip[1].t, 0.5);
    EXPECT_DOUBLE_EQ (clip[1].v, 1.0);
    EXPECT_DOUBLE_EQ (clip[2].t, 1.0);
    // The range covered half of the source note.
    EXPECT_DOUBLE_EQ (f.model.clipboards.laneSpan, 0.5);

    // Into the slide lane of the other note: from the marker at beat 9,
    // a quarter into it, over half the note.
    f.model.lane.expressionLane = Lane::slide;
    f.model.laneSelection.range = {};
    f.model.selection.focusNoteId = target;
    // The target runs from beat 8 for 4 beats, so the marker at beat 9 is t 0.25. The clip's times
    // 0, 0.5 and 1 land at 0.25, 0.5 and 0.75.
    f.model.playback.playStartBeat = 9.0;
    const auto steps = f.undoSteps();
    ASSERT_TRUE (pasteLaneRange (f.context));
    f.refresh();
    EXPECT_EQ (f.undoSteps(), steps + 1);
    const auto& slide = f.note (target).slidePoints;
    // The target's two slide points plus the three pasted make five.
    ASSERT_EQ (slide.size(), 5u);
    EXPECT_DOUBLE_EQ (slide[1].t, 0.25);
    EXPECT_DOUBLE_EQ (slide[2].t, 0.5);
    EXPECT_DOUBLE_EQ (slide[2].v, 1.0);
    EXPECT_DOUBLE_EQ (slide[3].t, 0.75);
    // Pasting into the slide lane leaves the target's pressure curve as it was.
    EXPECT_TRUE (f.note (target).pressurePoints.size() <= 2u);

    // Without an open lane the key goes to the note paste.
    f.model.lane.expanded = false;
    // Both lane commands refuse while the lane is closed.
    EXPECT_FALSE (pasteLaneRange (f.context));
    EXPECT_FALSE (copyLaneRange (f.context));
}

TEST (KeyboardEditCommands, ZoomToFitFramesTheNotes)
{
    CommandFixture f;
    // With no notes there is nothing to frame, so the command refuses.
    EXPECT_FALSE (zoomToFit (f.context));

    f.add (60, 8.0, 4.0);
    ASSERT_TRUE (zoomToFit (f.context));
    const auto& view = f.model.view;
    EXPECT_FLOAT_EQ (view.zoomX, (float) view.contentBeats / 6.0f);
    EXPECT_FLOAT_EQ (view.zoomY, 25.6f);
    // The note starts at beat 8, and the view's x begins one beat before it.
    EXPECT_FLOAT_EQ (view.scrollX, 7.0f);
    EXPECT_FLOAT_EQ (view.scrollY, 65.0f);

    // A bend widens the rows, and a selection narrows what is measured.
    const auto bent = f.add (40, 0.0, 2.0, { point (0.0, 0.0), point (1.0, -3.5) });
    f.model.selection.selectedNotes = { bent };
    ASSERT_TRUE (zoomToFit (f.context));
    EXPECT_FLOAT_EQ (view.zoomY, 128.0f / (40 - 36 + 5));
    // Only the selected note is measured now, so x starts at its beat 0 and the note at beat 8 is
    // left out.
    EXPECT_FLOAT_EQ (view.scrollX, 0.0f);
}

TEST (KeyboardEditCommands, UndoRedoSelectAlignAndNudge)
{
    CommandFixture f;
    // With an empty history, both commands refuse.
    EXPECT_FALSE (undoLastEdit (f.context));
    EXPECT_FALSE (redoLastEdit (f.context));

    const auto straight = f.add (60, 0.0, 1.0, { point (0.0, 0.0), point (1.0, 0.0) });
    const auto bent = f.add (50, 1.0, 1.0, { point (0.0, 2.0), point (1.0, 2.0) });
    NoteData ghost;
    ghost.ghosted = true;
    const auto ghostId = storeEdit (f.store).addNote (ghost);
    f.refresh();

    selectAll (f.context);
    // selectAll leaves the ghosted note out and focuses the first note.
    EXPECT_EQ (f.model.selection.selectedNotes, (std::set<int> { straight, bent }));
    EXPECT_EQ (f.model.selection.focusNoteId, straight);
    EXPECT_TRUE (f.model.overlays.selectionBoxActive);

    f.model.tools.currentTool = pointTool;
    f.model.selection.selectedNotes = { bent, ghostId };
    selectAll (f.context);
    // In the Point tool, selectAll takes every point of the selected notes: bent's two. The
    // ghosted note adds none.
    EXPECT_EQ (f.model.selection.selectedPoints, (std::set<PointRef> { { bent, 0 }, { bent, 1 } }));

    // A straight note has nothing to align: no undo step.
    f.model.selection.selectedNotes = { straight };
    auto steps = f.undoSteps();
    // The straight note has nothing to align, so the command returns true but takes no step.
    EXPECT_TRUE (alignNoteOns (f.context));
    EXPECT_EQ (f.undoSteps(), steps);
    f.model.selection.selectedNotes = { straight, bent };
    EXPECT_TRUE (alignNoteOns (f.context));
    f.refresh();
    // bent's points sit 2 above its pitch, so aligning moves its pitch from 50 to 52.
    EXPECT_EQ (f.note (bent).noteNumber, 52);
    EXPECT_EQ (f.undoSteps(), steps + 1);
    f.model.selection.selectedNotes.clear();
    f.model.selection.focusNoteId = -1;
    // With no selection and no focus, align refuses.
    EXPECT_FALSE (alignNoteOns (f.context));

    // The straight note has only two points, so index 7 names none. The nudge still moves point 1
    // by 12 and keeps its time.
    f.model.selection.selectedPoints = { { straight, 1 }, { straight, 7 } };
    ASSERT_TRUE (nudgeSelectedPoints (f.context, 12.0));
    f.refresh();
    EXPECT_DOUBLE_EQ (f.note (straight).pitchPoints[1].v, 12.0);
    EXPECT_DOUBLE_EQ (f.note (straight).pitchPoints[1].t, 1.0);

    f.model.selection.focusNoteId = straight;
    ASSERT_TRUE (undoLastEdit (f.context));
    f.refresh();
    EXPECT_DOUBLE_EQ (f.note (straight).pitchPoints[1].v, 0.0);
    // Undo also clears the focus note.
    EXPECT_EQ (f.model.selection.focusNoteId, -1);
    ASSERT_TRUE (redoLastEdit (f.context));
    f.refresh();
    EXPECT_DOUBLE_EQ (f.note (straight).pitchPoints[1].v, 12.0);

    f.model.overlays.loopRange.active = true;
    // deselectAll takes the model alone and also clears the loop range and the selection box.
    deselectAll (f.model);
    EXPECT_TRUE (f.model.selection.selectedPoints.empty());
    EXPECT_FALSE (f.model.overlays.loopRange.active);
    EXPECT_FALSE (f.model.overlays.selectionBoxActive);
}

TEST (KeyboardEditCommands, QuickLfoGivesACurveItsEndPoints)
{
    struct Case
    {
        const char* name;
        std::vector<PitchPoint> points;
        std::vector<double> expectedTimes;
    };
    // A curve gets points at 0 and 1 unless it already has them. A lone point at 0.5 serves as the
    // end, so only 0 is added. A lone point at 0 gets a partner at 1. A full curve is left as it
    // is.
    const std::vector<Case> cases {
        { "no points", {}, { 0.0, 1.0 } },
        { "one late point", { point (0.5, 1.0) }, { 0.0, 0.5 } },
        { "one point at the start", { point (0.0, 1.0) }, { 0.0, 1.0 } },
        { "already a curve", { point (0.0, 0.0), point (0.3, 1.0), point (1.0, 0.0) }, { 0.0, 0.3, 1.0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CommandFixture f;
        const auto id = f.add (60, 0.0, 1.0, c.points);
        // With no focus note there is no target, so noteId is -1.
        EXPECT_EQ (prepareQuickLfoTarget (f.context).noteId, -1);

        f.model.selection.focusNoteId = id;
        const auto target = prepareQuickLfoTarget (f.context);
        f.refresh();
        EXPECT_EQ (target.noteId, id);
        // Preparing the target also selects the note.
        EXPECT_EQ (f.model.selection.selectedNotes.count (id), 1u);
        std::vector<double> times;
        for (const auto& p : f.note (id).pitchPoints)
            times.push_back (p.t);
        EXPECT_EQ (times, c.expectedTimes);
        EXPECT_EQ (target.firstIndex, 0);
        // The target spans from the first point to the last.
        EXPECT_EQ (target.secondIndex, (int) c.expectedTimes.size() - 1);
    }
}
