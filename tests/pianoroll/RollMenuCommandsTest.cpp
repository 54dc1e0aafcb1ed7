/*
 * Tests the roll's menu and prompt commands against a real NoteStore: parsing of the set-pitch and
 * loop prompts, setting, copying and pasting pitch on notes and points, colours, ghosting, LFO
 * anchors, point deletion, reversing and inverting, merging, joining, the note clipboard,
 * conversion to standard MIDI, and lane point edits. Each test makes notes with the local add
 * helper, runs one command, then reads the store back. Many tests compare getUndoStepCount before
 * and after a command, to check that the whole edit is exactly one undo step, including when
 * nothing is left to change. The tables put each input next to its expected result, and -1 marks
 * text that the prompt refuses.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/NoteStore.h"
#include "pianoroll/commands/AlignNoteOn.h"
#include "pianoroll/commands/BakeChopItem.h"
#include "pianoroll/commands/ConvertToStandardMidi.h"
#include "pianoroll/commands/DeletePitchPoints.h"
#include "pianoroll/commands/GhostNotes.h"
#include "pianoroll/commands/JoinNotesAtPoints.h"
#include "pianoroll/commands/LanePointEdits.h"
#include "pianoroll/commands/LoopValuePrompt.h"
#include "pianoroll/commands/MergeSelectedNotes.h"
#include "pianoroll/commands/MirrorSelection.h"
#include "pianoroll/commands/NoteClipboardItems.h"
#include "pianoroll/commands/PitchClipboard.h"
#include "pianoroll/commands/PitchLfoAnchors.h"
#include "pianoroll/commands/ResetColours.h"
#include "pianoroll/commands/SetPitch.h"
#include "pianoroll/model/RollSelection.h"
#include "support/StoreEdit.h"

namespace
{
// Creates the note and then sets its pitch points. Tests read the undo count only after their
// adds, so any steps these edits leave do not count.
int add (NoteStore& store, int pitch, double start, double length, std::vector<PitchPoint> points = {})
{
    const auto id = storeEdit (store).createNote (pitch, start, length);
    storeEdit (store).setPitchPoints (id, points);
    return id;
}

// The point values in list order, for comparing a whole curve at once.
std::vector<double> valuesOf (const NoteData& n)
{
    std::vector<double> v;
    for (const auto& p : n.pitchPoints)
        v.push_back (p.v);
    return v;
}
} // namespace

TEST (SetPitchPrompt, ReadsOnlyPitchesInsideTheNoteRange)
{
    // Names are read with C5 as 60 and a cents suffix in hundredths, so "E4 -50" is 52 - 0.5 =
    // 51.5 and "C4 -20" is 48 - 0.2 = 47.8.
    struct Case { const char* text; double expected; };   // -1: refused
    // "G9 +99" (115.99) is accepted, while "B9 +900" (119 + 9 = 128) and "C-1" fall outside the
    // range. Text that follows a complete name, as in the last case, is ignored, and that case
    // reads as 60.
    const Case cases[] = {
        { "E4 -50", 51.5 }, { "G#5", 68 }, { " G#5 +40 ", 68.4 }, { "C4 -20", 47.8 }, { "C5 +49", 60.49 },
        { "H5", -1 }, { "", -1 }, { "C-1", -1 }, { "G9 +99", 115.99 }, { "B9 +900", -1 }, { "nan", -1 }, { "inf", -1 },
        { "C5 +1e400", -1 }, { "C5 -1e400", -1 }, { "\xff\xfe", -1 }, { "C5; rm -rf /", 60 },
    };
    for (const auto& c : cases)
    {
        const auto target = parseSetPitchTarget (juce::String::fromUTF8 (c.text));
        if (c.expected < 0)
        {
            EXPECT_FALSE (target.has_value()) << c.text << " read as " << target.value_or (-1);
        }
        else
        {
            ASSERT_TRUE (target.has_value()) << c.text;
            EXPECT_NEAR (*target, c.expected, 1e-9) << c.text;
        }
    }
}

TEST (SetPitchPrompt, LoopValuesAcceptOneTo9999)
{
    struct Case { const char* text; double expected; };   // -1: refused
    // Surrounding spaces are trimmed, but any trailing text ("2abc", "1.2.3") refuses the value,
    // unlike the pitch prompt. 0.75 is below 1, and 10000 and 1e9 are above 9999.
    const Case cases[] = {
        { "2.5", 2.5 }, { "1", 1 }, { "1.00", 1 }, { "9999", 9999 }, { " 4.25 ", 4.25 },
        { "0.75", -1 }, { "0", -1 }, { "10000", -1 }, { "abc", -1 }, { "", -1 }, { "-3", -1 },
        { "2abc", -1 }, { "1e9", -1 }, { "inf", -1 }, { "nan", -1 }, { "1.2.3", -1 },
    };
    for (const auto& c : cases)
    {
        const auto value = parseLoopPromptValue (c.text);
        if (c.expected < 0)
        {
            EXPECT_FALSE (value.has_value()) << c.text;
        }
        else
        {
            ASSERT_TRUE (value.has_value()) << c.text;
            EXPECT_DOUBLE_EQ (*value, c.expected) << c.text;
        }
    }
}

TEST (SetPitchPrompt, MovesPointsOrWholeNotesAsOneUndoStep)
{
    NoteStore store;
    const auto curved = add (store, 60, 0, 1, { { 0, 0 }, { 0.5, 1 }, { 1, 2 } });
    const auto straight = add (store, 60, 2, 1);
    const auto stacked = add (store, 60, 4, 1, { { 0.5, 0 }, { 0.5, 0 } });
    const auto before = store.getUndoStepCount();

    // The last argument is the bend range. The unknown id 999 is skipped without failing the edit.
    setPitchOfNotes (store, { curved, straight, stacked, 999 }, 51.5, 48);
    EXPECT_EQ (store.getUndoStepCount(), before + 1);
    const auto* c = store.findNote (curved);
    EXPECT_EQ (c->noteNumber, 60);
    // A note with points keeps its note number, and every point moves to 51.5 - 60 = -8.5.
    EXPECT_EQ (valuesOf (*c), (std::vector<double> { -8.5, -8.5, -8.5 }));
    // A note with no points takes the target as its note number, so 51.5 becomes 52.
    EXPECT_EQ (store.findNote (straight)->noteNumber, 52);   // 51.5 rounds away from zero
    EXPECT_DOUBLE_EQ (store.findNote (straight)->startBeat, 2);
    const auto* s = store.findNote (stacked);
    // The two points at t 0.5 end up at 0.499 and 0.5, so they no longer share a time.
    EXPECT_NEAR (s->pitchPoints[0].t, 0.499, 1e-12);
    EXPECT_NEAR (s->pitchPoints[1].t, 0.5, 1e-12);

    // Offsets stay inside the bend range.
    setPitchOfNotes (store, { curved }, 120, 12);
    // A target of 120 on note 60 would be an offset of 60, but it is held at the bend range of 12.
    EXPECT_EQ (valuesOf (*store.findNote (curved)), (std::vector<double> { 12, 12, 12 }));
}

TEST (SetPitchPrompt, PointsTakeThePitchAndKeepTheirTimes)
{
    NoteStore store;
    const auto a = add (store, 60, 0, 1, { { 0.2, 0 }, { 0.2, 1 }, { 0.8, 0 } });
    // Point 7 and note 99 do not exist and are skipped.
    setPitchOfPoints (store, { { a, 1 }, { a, 7 }, { 99, 0 } }, 47.8, 48);
    const auto* n = store.findNote (a);
    // 47.8 - 60 gives -12.2. The point's time moves from 0.2 to 0.201 because point 0 is also at t
    // 0.2.
    EXPECT_NEAR (n->pitchPoints[1].v, -12.2, 1e-9);
    EXPECT_NEAR (n->pitchPoints[1].t, 0.201, 1e-12);
    EXPECT_DOUBLE_EQ (n->pitchPoints[0].v, 0);
}

TEST (PitchClipboardItems, CopyFromOneNotePasteOntoAnother)
{
    NoteStore store;
    const auto a = add (store, 60, 0, 1, { { 0, 2.5 } });
    const auto b = add (store, 64, 1, 1, { { 0.5, 0 } });
    const auto c = add (store, 70, 2, 1);
    const auto notes = store.copyNotes();
    // A note with no points copies its note number as its pitch.
    EXPECT_EQ (copyPitchOfNote (notes, c), 70.0);
    // A point copies its note number plus its offset: 60 + 2.5 = 62.5. Index 3 does not exist, so
    // nothing is copied.
    EXPECT_EQ (copyPitchOfPoint (notes, { a, 0 }), 62.5);
    EXPECT_FALSE (copyPitchOfPoint (notes, { a, 3 }).has_value());
    pastePitchToPoints (store, { { b, 0 } }, 62.5, 48);
    // On note 64 the pasted 62.5 becomes an offset of 62.5 - 64 = -1.5.
    EXPECT_DOUBLE_EQ (store.findNote (b)->pitchPoints[0].v, -1.5);
    pastePitchToNotes (store, { c }, 62.5, 48);
    // Pasted onto a note with no points, 62.5 rounds to note number 63.
    EXPECT_EQ (store.findNote (c)->noteNumber, 63);
}

TEST (NoteMenuEdits, EachIsOneUndoStep)
{
    struct Case
    {
        const char* name;
        // edit runs the command on the ids a and b; done checks its effect before the step is
        // undone.
        std::function<void (NoteStore&, std::set<int>)> edit;
        std::function<bool (NoteStore&, std::set<int>)> done;
    };
    const Case cases[] = {
        { "reset colour", [] (NoteStore& s, std::set<int> ids) { resetColours (s, ids); },
          [] (NoteStore& s, std::set<int> ids) { return ! s.findNote (*ids.begin())->hasColour; } },
        { "quick menu ghost", [] (NoteStore& s, std::set<int> ids) { ghostNotes (s, ids); },
          [] (NoteStore& s, std::set<int> ids) { return s.findNote (*ids.rbegin())->ghosted; } },
        { "toggle ghost", [] (NoteStore& s, std::set<int> ids) { toggleGhostOfNotes (s, ids); },
          [] (NoteStore& s, std::set<int> ids) { return s.findNote (*ids.begin())->ghosted; } },
        { "unghost all", [] (NoteStore& s, std::set<int>) { unghostAllNotes (s); },
          [] (NoteStore& s, std::set<int>) { return ! s.findNote (3)->ghosted; } },
        { "tools LFO anchors", [] (NoteStore& s, std::set<int> ids) { prepareToolsLfoSpan (s, *ids.begin(), {}); },
          [] (NoteStore& s, std::set<int> ids) { return s.findNote (*ids.begin())->pitchPoints.size() == 2; } },
        { "note menu LFO anchors", [] (NoteStore& s, std::set<int> ids) { addPitchLfoEndAnchors (s, *ids.begin()); },
          [] (NoteStore& s, std::set<int> ids) { return s.findNote (*ids.begin())->pitchPoints.size() == 2; } },
        { "align note-on without change", [] (NoteStore& s, std::set<int> ids) { alignNoteOn (s, ids); },
          [] (NoteStore&, std::set<int>) { return true; } },
    };
    for (const auto& c : cases)
    {
        NoteStore store;
        const auto a = add (store, 60, 0, 1);
        const auto b = add (store, 62, 1, 1);
        const auto g = add (store, 64, 2, 1);
        // Note a gets a colour and g is ghosted, so that after undo the checks below can see that
        // both were restored.
        storeEdit (store).setColours (a, 0xff0000ff, 0xff0000ff);
        storeEdit (store).setGhosted (g, true);
        const auto before = store.getUndoStepCount();
        c.edit (store, { a, b });
        // Even "align note-on without change", which alters nothing, must leave exactly one step.
        EXPECT_EQ (store.getUndoStepCount(), before + 1) << c.name;
        EXPECT_TRUE (c.done (store, { a, b })) << c.name;
        store.undo();
        // After a single undo, the colour, the ghosting and the empty point list are back as they
        // were.
        EXPECT_EQ (store.findNote (a)->hasColour, true) << c.name;
        EXPECT_EQ (store.findNote (g)->ghosted, true) << c.name;
        EXPECT_TRUE (store.findNote (a)->pitchPoints.empty()) << c.name;
    }
}

TEST (NoteMenuEdits, ToolsLfoAnchorsAndSpans)
{
    // selected holds the selected point refs; first and last are the expected point indices of the
    // span that is returned.
    struct Case { std::vector<PitchPoint> points; std::set<PointRef> selected; std::vector<double> times; int first, last; };
    // Missing end points at t 0 or t 1 are added first. With two selected points of the note, the
    // span runs between them; with one, as in the last case, it covers every point.
    const Case cases[] = {
        { {}, {}, { 0, 1 }, 0, 1 },
        { { { 0, 0 } }, {}, { 0, 1 }, 0, 1 },
        { { { 0.5, 0 } }, {}, { 0, 0.5 }, 0, 1 },
        { { { 0, 0 }, { 0.3, 0 }, { 0.6, 0 }, { 1, 0 } }, { { 1, 3 }, { 1, 1 } }, { 0, 0.3, 0.6, 1 }, 1, 3 },
        { { { 0, 0 }, { 0.3, 0 }, { 0.6, 0 } }, { { 1, 1 } }, { 0, 0.3, 0.6 }, 0, 2 },
    };
    for (const auto& c : cases)
    {
        NoteStore store;
        const auto id = add (store, 60, 0, 1, c.points);
        const auto span = prepareToolsLfoSpan (store, id, c.selected);
        std::vector<double> times;
        for (const auto& p : store.findNote (id)->pitchPoints)
            times.push_back (p.t);
        EXPECT_EQ (times, c.times);
        EXPECT_EQ (span, std::make_pair (c.first, c.last));
    }
}

TEST (NoteMenuEdits, DeletePointsHigherIndexFirstAndEndsAtTheNewLastPoint)
{
    NoteStore store;
    const auto a = add (store, 60, 0, 2, { { 0, 0 }, { 0.25, 1 }, { 0.5, 2 }, { 0.75, 3 }, { 1, 4 } });
    const auto b = add (store, 60, 4, 2, { { 0.01, 0 }, { 1, 1 } });
    // Deleting points 1 and 3 leaves the values 0, 2 and 4.
    deletePitchPoints (store, { { a, 1 }, { a, 3 } });
    EXPECT_EQ (valuesOf (*store.findNote (a)), (std::vector<double> { 0, 2, 4 }));
    deletePitchPoints (store, { { a, 2 } });
    // Deleting the last point (t 1) makes the note end at the new last point: t 0.5 of 2 beats
    // gives 1 beat.
    EXPECT_NEAR (store.findNote (a)->lengthBeats, 1.0, 1e-9);
    deletePitchPoints (store, { { b, 1 } });
    // Here the new last point is at t 0.01 of 2 beats (0.02 beats), yet the length comes out as
    // 0.125.
    EXPECT_NEAR (store.findNote (b)->lengthBeats, 0.125, 1e-9);
    const auto before = store.getUndoStepCount();
    // An empty delete still records one step.
    deletePitchPoints (store, {});
    EXPECT_EQ (store.getUndoStepCount(), before + 1);
}

TEST (NoteMenuEdits, ReverseAndInvertWriteBackByIdAsOneStep)
{
    NoteStore store;
    const auto a = add (store, 60, 0, 1);
    const auto b = add (store, 67, 2, 2);
    const auto before = store.getUndoStepCount();
    // Over the span from beat 0 to beat 4, a's end at beat 1 mirrors to start beat 3, and b's end
    // at beat 4 mirrors to start beat 0.
    EXPECT_TRUE (reverseSelection (store, { a, b }));
    EXPECT_DOUBLE_EQ (store.findNote (a)->startBeat, 3);
    EXPECT_DOUBLE_EQ (store.findNote (b)->startBeat, 0);
    // Inverting swaps the pitches 60 and 67. The unknown id 42 is skipped.
    EXPECT_TRUE (invertSelection (store, { a, b, 42 }));
    EXPECT_EQ (store.findNote (a)->noteNumber, 67);
    EXPECT_EQ (store.getUndoStepCount(), before + 2);
    // With nothing to act on, both return false and record no step.
    EXPECT_FALSE (reverseSelection (store, {}));
    EXPECT_FALSE (invertSelection (store, { 42 }));
    EXPECT_EQ (store.getUndoStepCount(), before + 2);
}

TEST (NoteMenuEdits, MergeReplacesTheSelectionWithOneDefaultNote)
{
    NoteStore store;
    const auto a = add (store, 60, 0, 1);
    const auto b = add (store, 64, 1, 1);
    storeEdit (store).setVelocity (a, 20);
    RollSelection selection;
    selection.selectedNotes = { a, b };
    const auto before = store.getUndoStepCount();
    // The merged note takes default values, so the velocity of 20 set on a is lost.
    mergeSelectedNotes (store, selection, {});
    const auto notes = store.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (selection.selectedNotes, std::set<int> { notes[0].id });
    EXPECT_EQ (selection.focusNoteId, notes[0].id);
    EXPECT_EQ (notes[0].velocity, NoteData().velocity);
    EXPECT_EQ (notes[0].pitchPoints.size(), 4u);
    EXPECT_EQ (store.getUndoStepCount(), before + 1);

    // Ids that are gone still leave the step.
    selection.selectedNotes = { 100, 101, notes[0].id };
    mergeSelectedNotes (store, selection, {});
    EXPECT_EQ (store.copyNotes().size(), 1u);
    EXPECT_EQ (store.getUndoStepCount(), before + 2);
}

TEST (NoteMenuEdits, JoinAtPointsCases)
{
    struct Case
    {
        const char* name;
        std::vector<PitchPoint> first, second;
        double secondStart;
        // The pairs are (which note, point index), turned into real ids when the selection is
        // filled.
        std::set<std::pair<int, int>> picked;   // (which note 0/1, index)
        size_t notesAfter;
        size_t selectedPointsAfter;
    };
    const Case cases[] = {
        { "end into start", { { 0, 0 }, { 1, 1 } }, { { 0, 0 }, { 1, 0 } }, 2, { { 0, 1 }, { 1, 0 } }, 1, 1 },
        { "single points: the lower id is left", { { 0.5, 0 } }, { { 0.5, 0 } }, 2, { { 0, 0 }, { 1, 0 } }, 1, 1 },
        { "right note before the left", { { 0, 0 }, { 1, 1 } }, { { 0, 0 }, { 1, 0 } }, -10, { { 0, 1 }, { 1, 0 } }, 2, 2 },
        { "not last and first", { { 0, 0 }, { 0.5, 0 }, { 1, 1 } }, { { 0, 0 }, { 1, 0 } }, 2, { { 0, 1 }, { 1, 1 } }, 2, 0 },
        { "three of one note", { { 0, 0 }, { 0.3, 3 }, { 0.6, 6 }, { 1, 0 } }, { { 0, 0 } }, 2, { { 0, 0 }, { 0, 1 }, { 0, 2 } }, 2, 1 },
    };
    for (const auto& c : cases)
    {
        NoteStore store;
        const int ids[] = { add (store, 60, 0, 1, c.first), add (store, 62, std::max (0.0, c.secondStart), 1, c.second) };
        // The note is added at beat 0, and moveNote then places the first note after it, so the
        // right-hand note comes first in time.
        if (c.secondStart < 0)
            storeEdit (store).moveNote (ids[0], 60, 10);
        RollSelection selection;
        for (const auto& [which, index] : c.picked)
            selection.selectedPoints.insert ({ ids[which], index });
        const auto before = store.getUndoStepCount();
        joinNotesAtPoints (store, selection);
        // Every case records one step, including those that leave two notes.
        EXPECT_EQ (store.getUndoStepCount(), before + 1) << c.name;
        EXPECT_EQ (store.copyNotes().size(), c.notesAfter) << c.name;
        EXPECT_EQ (selection.selectedPoints.size(), c.selectedPointsAfter) << c.name;
    }
}

TEST (NoteMenuEdits, JoinAtPointsMergesThreePointsToTheirMean)
{
    NoteStore store;
    const auto a = add (store, 60, 0, 1, { { 0, 0 }, { 0.3, 3 }, { 0.6, 6 }, { 1, 0 } });
    RollSelection selection;
    selection.selectedPoints = { { a, 0 }, { a, 1 }, { a, 2 } };
    // The three points merge into one at their mean: t (0 + 0.3 + 0.6) / 3 = 0.3 and v (0 + 3 + 6)
    // / 3 = 3.
    joinNotesAtPoints (store, selection);
    const auto* n = store.findNote (a);
    ASSERT_EQ (n->pitchPoints.size(), 2u);
    EXPECT_NEAR (n->pitchPoints[0].t, 0.3, 1e-9);
    EXPECT_NEAR (n->pitchPoints[0].v, 3, 1e-9);
    // The selection shrinks to the single merged point at index 0.
    EXPECT_EQ (selection.selectedPoints, (std::set<PointRef> { { a, 0 } }));
}

TEST (NoteMenuEdits, ClipboardCopyCutPaste)
{
    NoteStore store;
    const auto a = add (store, 60, 2, 1);
    const auto b = add (store, 62, 3, 1);
    RollSelection selection;
    // Copied notes are shifted so that the earliest starts at beat 0: starts 2 and 3 become 0 and
    // 1.
    const auto copied = copyNotesItem (store.copyNotes(), { a, b });
    ASSERT_EQ (copied.size(), 2u);
    EXPECT_DOUBLE_EQ (copied[0].startBeat, 0);
    EXPECT_DOUBLE_EQ (copied[1].startBeat, 1);
    const auto cut = cutNotesItem (store, store.copyNotes(), { a }, selection);
    EXPECT_EQ (cut.size(), 1u);
    EXPECT_EQ (store.findNote (a), nullptr);
    // Pasting at beat 8 selects both pasted notes and focuses a note that starts at beat 8.
    pasteNotesItem (store, copied, 8, selection);
    EXPECT_EQ (selection.selectedNotes.size(), 2u);
    EXPECT_DOUBLE_EQ (store.findNote (selection.focusNoteId)->startBeat, 8);
}

TEST (NoteMenuEdits, ConvertSplitsWhereTheRoundedPitchChanges)
{
    NoteStore store;
    // The bend jumps from 0 to 2 just after the middle, so the rounded pitch changes from 60 to
    // 62.
    const auto bent = add (store, 60, 0, 1, { { 0, 0 }, { 0.5, 0 }, { 0.5001, 2 }, { 1, 2 } });
    // An offset that rises only to 0.3 never rounds differently, so this note converts to a single
    // note of the full length.
    const auto slight = add (store, 60, 2, 1, { { 0, 0 }, { 1, 0.3 } });
    const auto straight = add (store, 60, 4, 1);
    RollSelection selection;
    convertToStandardMidi (store, { bent, slight, straight }, selection);
    std::vector<std::pair<int, double>> made;
    // The straight note is left out of the list; the check below confirms that its id survives.
    for (const auto& n : store.copyNotes())
        if (n.id != straight)
            made.push_back ({ n.noteNumber, n.lengthBeats });
    ASSERT_EQ (made.size(), 3u);
    EXPECT_EQ (made[0].first, 60);
    EXPECT_EQ (made[1].first, 62);
    EXPECT_NEAR (made[0].second + made[1].second, 1.0, 1e-9);
    EXPECT_NEAR (made[0].second, 0.55, 1e-9);   // the first sample past the jump
    EXPECT_NEAR (made[2].second, 1.0, 1e-9);
    EXPECT_EQ (selection.selectedNotes.size(), 3u);
    EXPECT_NE (store.findNote (straight), nullptr);
}

TEST (NoteMenuEdits, LanePointsKeepTwoAndTakePastedValues)
{
    NoteStore store;
    const auto id = add (store, 60, 0, 1);
    storeEdit (store).setPressurePoints (id, { { 0, 0.1 }, { 0.3, 0.2 }, { 0.6, 0.3 }, { 1, 0.4 } });
    const auto before = store.getUndoStepCount();
    // Points are removed highest index first, 3 and then 1, and the removal stops once two points
    // are left, so point 0 stays.
    EXPECT_TRUE (deleteLanePoints (store, id, Lane::pressure, { 0, 1, 3 }));
    std::vector<double> values;
    for (const auto& p : store.findNote (id)->pressurePoints)
        values.push_back (p.v);
    // The highest index goes first and the delete stops at two points.
    EXPECT_EQ (values, (std::vector<double> { 0.1, 0.3 }));
    // At two points no further delete happens; it returns false and records no step.
    EXPECT_FALSE (deleteLanePoints (store, id, Lane::pressure, { 0 }));
    EXPECT_EQ (store.getUndoStepCount(), before + 1);

    // Index 9 does not exist and is skipped. Point 1 takes the value and keeps its time of 0.6.
    setLanePointValues (store, id, Lane::pressure, { 1, 9 }, 0.75);
    EXPECT_DOUBLE_EQ (store.findNote (id)->pressurePoints[1].v, 0.75);
    EXPECT_DOUBLE_EQ (store.findNote (id)->pressurePoints[1].t, 0.6);
    EXPECT_DOUBLE_EQ (store.findNote (id)->pressurePoints[0].v, 0.1);
}
