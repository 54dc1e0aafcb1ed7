/*
 * Tests the whole-list side of NoteStore: how notes are taken in, how ids are handed out, when the
 * changed flag goes up, the undo and redo stacks, and how note lists reach the audio side. Edits
 * build a new list and publish it. fetchIfChanged gives the reader the newest published
 * NoteSnapshot and clears changed, and a snapshot's notes stay as they were while later edits go
 * on. A Transaction groups edits into one undo step and one publication at the end of its scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/NoteStore.h"
#include "support/AllocationCounter.h"
#include "support/StoreEdit.h"

namespace
{
PitchPoint pt (double t, double v) { return { t, v }; }

// Every note gets the same three-point pitch curve, so index 0 always exists and index 3 is out of
// range in the flag table below.
NoteData noteAt (int noteNumber, double start = 0.0, double length = 1.0)
{
    NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = { pt (0.2, 0.0), pt (0.5, 1.0), pt (0.6, 2.0) };
    return n;
}

// Note numbers in list order, which lets one check cover both the content and the order of a list.
std::vector<int> noteNumbersOf (NoteSpan notes)
{
    std::vector<int> out;
    for (const auto& n : notes)
        out.push_back (n.noteNumber);
    return out;
}

// The shape the store gives an empty lane: points at times 0 and 1, both at value v.
void expectTwoPointLane (const std::vector<PitchPoint>& lane, double v)
{
    ASSERT_EQ (lane.size(), 2u);
    EXPECT_EQ (lane[0].t, 0.0);
    EXPECT_EQ (lane[0].v, v);
    EXPECT_EQ (lane[1].t, 1.0);
    EXPECT_EQ (lane[1].v, v);
}
} // namespace

TEST (NoteStore, TakesNotesInWithFreshIdsAndDefaultLanes)
{
    NoteStore store;
    NoteData incoming;
    // The incoming id 99 is ignored; the store gives its own ids, starting at 1.
    incoming.id = 99;
    incoming.slidePoints = { pt (0.3, 0.9) };

    EXPECT_EQ (storeEdit (store).addNote (incoming), 1);
    EXPECT_TRUE (store.changed.load());

    const auto* stored = store.findNote (1);
    ASSERT_NE (stored, nullptr);
    // Empty pressure and pan lanes get default points at 1.0 and 0.5.
    expectTwoPointLane (stored->pressurePoints, 1.0);
    expectTwoPointLane (stored->panPoints, 0.5);
    ASSERT_EQ (stored->slidePoints.size(), 1u); // a lane with points is kept
    EXPECT_EQ (store.findNote (99), nullptr);

    // createNote returns the next id, 2, and gives every lane its default, with slide at 0.5.
    const int created = storeEdit (store).createNote (200, -3.0, 0.0); // unclamped
    const auto* c = store.findNote (created);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (created, 2);
    EXPECT_EQ (c->noteNumber, 200);
    EXPECT_EQ (c->startBeat, -3.0);
    expectTwoPointLane (c->slidePoints, 0.5);
}

TEST (NoteStore, IdCounterNeverRepeatsAfterClearOrUndo)
{
    NoteStore store;
    // The id counter only moves forward: ids 1 and 2 are used before clear, so the next is 3, and
    // after undo brings back the list with note 1 the next is 4, not 2.
    storeEdit (store).addNote (noteAt (60));
    store.pushUndo();
    storeEdit (store).addNote (noteAt (61));
    storeEdit (store).clear();
    EXPECT_TRUE (store.copyNotes().empty());
    EXPECT_EQ (store.canUndo(), true); // clear leaves the stacks alone
    EXPECT_EQ (storeEdit (store).addNote (noteAt (62)), 3);

    store.undo();
    EXPECT_EQ (storeEdit (store).addNote (noteAt (63)), 4);
}

// Which operations raise the changed flag, on a store holding note 1 with
// three pitch points and a cleared flag.
struct FlagCase
{
    const char* name;
    std::function<void (NoteStore&)> op;
    // Whether the operation is expected to leave changed raised.
    bool setsChanged;
};

void PrintTo (const FlagCase& c, std::ostream* os) { *os << c.name; }

class NoteStoreChangedFlag : public testing::TestWithParam<FlagCase> {};

TEST_P (NoteStoreChangedFlag, FollowsTheTable)
{
    NoteStore store;
    storeEdit (store).addNote (noteAt (60));
    const NoteSnapshot* snapshot = nullptr;
    // One fetch clears the flag that addNote raised, so every case starts from false.
    store.fetchIfChanged (snapshot);
    ASSERT_FALSE (store.changed.load());

    GetParam().op (store);
    EXPECT_EQ (store.changed.load(), GetParam().setsChanged);
}

// Refused edits (unknown id, index out of range or negative, a refused bend, split or chop bake)
// leave the flag down, as do undo and redo with nothing to restore and plain reads. removeNote of
// an unknown id, clear, and replaceNotes with nothing still raise it. setHandlesBroken leaves it
// down, but clearPointHandles raises it.
INSTANTIATE_TEST_SUITE_P (NoteStore, NoteStoreChangedFlag, testing::Values (
    FlagCase { "removeNote of an unknown id", [] (NoteStore& s) { storeEdit (s).removeNote (42); }, true },
    FlagCase { "clear", [] (NoteStore& s) { storeEdit (s).clear(); }, true },
    FlagCase { "undo with an empty stack", [] (NoteStore& s) { s.undo(); }, false },
    FlagCase { "redo with an empty stack", [] (NoteStore& s) { s.redo(); }, false },
    FlagCase { "pushUndo", [] (NoteStore& s) { s.pushUndo(); }, false },
    FlagCase { "copyNotes, findNote, canUndo", [] (NoteStore& s) { s.copyNotes(); s.findNote (1); s.canUndo(); }, false },
    FlagCase { "setHandlesBroken", [] (NoteStore& s) { storeEdit (s).setHandlesBroken (1, 0, true); }, false },
    FlagCase { "clearPointHandles", [] (NoteStore& s) { storeEdit (s).clearPointHandles (1, 0); }, true },
    FlagCase { "edit of an unknown id", [] (NoteStore& s) { storeEdit (s).setVelocity (42, 10); }, false },
    FlagCase { "index out of range", [] (NoteStore& s) { storeEdit (s).movePitchPoint (1, 3, 0.5, 0.0); }, false },
    FlagCase { "negative index", [] (NoteStore& s) { storeEdit (s).removePitchPoint (1, -1); }, false },
    FlagCase { "refused start bend", [] (NoteStore& s) { storeEdit (s).absorbStartBend (1); }, false },
    FlagCase { "bakeChop of a note without chop", [] (NoteStore& s) { storeEdit (s).bakeChop (1); }, false },
    FlagCase { "refused split", [] (NoteStore& s) { storeEdit (s).splitNote (1, 0.005); }, false },
    FlagCase { "setVelocity", [] (NoteStore& s) { storeEdit (s).setVelocity (1, 10); }, true },
    FlagCase { "replaceNotes with nothing", [] (NoteStore& s) { std::vector<NoteData> none; storeEdit (s).replaceNotes ({}, none); }, true }));

TEST (NoteStore, UndoKeepsTheLast100Steps)
{
    NoteStore store;
    // 101 steps are pushed, each holding the list before its note: the empty list, [0], [0, 1] and
    // so on. Only the newest 100 are kept, so undoing all of them ends at [0].
    for (int i = 0; i < 101; ++i)
    {
        store.pushUndo();
        storeEdit (store).addNote (noteAt (i));
    }

    int steps = 0;
    while (store.canUndo())
    {
        store.undo();
        ++steps;
    }

    EXPECT_EQ (steps, 100);
    // The empty list before the first push is gone; the oldest kept step is
    // the one with the first note.
    EXPECT_EQ (noteNumbersOf (store.copyNotes()), std::vector<int> { 0 });
    // Every undone step went onto the redo stack.
    EXPECT_EQ (store.getRedoStepCount(), 100u);
}

TEST (NoteStore, UndoAndRedoRestoreListsAndStacks)
{
    NoteStore store;
    storeEdit (store).addNote (noteAt (60));
    store.pushUndo();
    storeEdit (store).addNote (noteAt (61));
    store.pushUndo();
    // Two steps were pushed, one holding [60] and one [60, 61]; removing id 1 leaves [61].
    storeEdit (store).removeNote (1);

    const auto before = store.copyNotes();
    // Undo restores the newest step and puts [61] on the redo stack, leaving one step on each
    // stack.
    store.undo();
    EXPECT_EQ (noteNumbersOf (store.copyNotes()), (std::vector<int> { 60, 61 }));
    EXPECT_EQ (store.getUndoStepCount(), 1u);
    EXPECT_EQ (store.getRedoStepCount(), 1u);

    store.redo();
    EXPECT_EQ (noteNumbersOf (store.copyNotes()), noteNumbersOf (before));
    // Redo brings back the same notes with their ids: note 61 keeps id 2.
    EXPECT_EQ (store.copyNotes()[0].id, 2);
    EXPECT_EQ (store.getUndoStepCount(), 2u);
    EXPECT_FALSE (store.canRedo());

    store.undo();
    store.pushUndo(); // a new step forgets what was undone
    EXPECT_FALSE (store.canRedo());
}

TEST (NoteStore, ReplaceNotesRemovesThenTakesIn)
{
    NoteStore store;
    storeEdit (store).addNote (noteAt (60));
    storeEdit (store).addNote (noteAt (61));

    std::vector<NoteData> incoming { noteAt (70), noteAt (71) };
    // Nothing is removed; the incoming notes get the next ids, 3 and 4, and go after the existing
    // notes.
    const auto ids = storeEdit (store).replaceNotes ({}, incoming);
    EXPECT_EQ (ids, (std::set<int> { 3, 4 }));
    EXPECT_EQ (incoming[1].id, 4); // written back into the caller's list
    expectTwoPointLane (incoming[0].pressurePoints, 1.0);
    EXPECT_EQ (noteNumbersOf (store.copyNotes()), (std::vector<int> { 60, 61, 70, 71 }));

    std::vector<NoteData> none;
    // Removing ids 1 and 3 with nothing incoming returns no new ids and leaves ids 2 and 4.
    EXPECT_TRUE (storeEdit (store).replaceNotes ({ 1, 3 }, none).empty());
    EXPECT_EQ (noteNumbersOf (store.copyNotes()), (std::vector<int> { 61, 71 }));
}

TEST (NoteStore, FetchHandsOverWholeListsWithoutAllocating)
{
    NoteStore store;
    const NoteSnapshot* snapshot = nullptr;
    // With nothing published yet, the fetch returns false and leaves the pointer null.
    EXPECT_FALSE (store.fetchIfChanged (snapshot));
    EXPECT_EQ (snapshot, nullptr);

    storeEdit (store).addNote (noteAt (60));
    storeEdit (store).addNote (noteAt (61));

    {
        // Handing over a list inside the counted scope must show no allocation, neither for a new
        // list nor for a fetch that finds nothing.
        ScopedAllocationCount allocations;
        // The two adds since the last fetch arrive as one snapshot holding both notes.
        EXPECT_TRUE (store.fetchIfChanged (snapshot));
        const auto* first = snapshot;
        EXPECT_FALSE (store.fetchIfChanged (snapshot)); // nothing new
        EXPECT_EQ (snapshot, first);
        EXPECT_EQ (allocations.count(), 0);
    }

    ASSERT_NE (snapshot, nullptr);
    EXPECT_EQ (noteNumbersOf (snapshot->getNotes()), (std::vector<int> { 60, 61 }));
    // The fetch cleared changed.
    EXPECT_FALSE (store.changed.load());

    const auto version = snapshot->getVersion();
    storeEdit (store).setVelocity (1, 5);
    storeEdit (store).setVelocity (2, 6); // two edits between blocks: the newest wins
    {
        ScopedAllocationCount allocations;
        EXPECT_TRUE (store.fetchIfChanged (snapshot));
        EXPECT_EQ (allocations.count(), 0);
    }
    // Each publication raises the version, and only the newest list is handed over.
    EXPECT_GT (snapshot->getVersion(), version);
    EXPECT_EQ (snapshot->getNotes()[1].velocity, 6);
}

TEST (NoteStore, ATransactionIsOneUndoStepAndOneSnapshot)
{
    NoteStore store;
    const NoteSnapshot* snapshot = nullptr;
    storeEdit (store).addNote (noteAt (60));
    store.fetchIfChanged (snapshot);
    const auto version = snapshot->getVersion();

    {
        // Inside the transaction, edits are seen through edit.findNote but not published: changed
        // stays false and the reader keeps the one-note snapshot.
        NoteStore::Transaction edit (store);
        edit.clear();
        const int id = edit.addNote (noteAt (61));
        edit.addNote (noteAt (62));
        edit.setVelocity (id, 9);
        EXPECT_EQ (edit.findNote (id)->velocity, 9);
        EXPECT_FALSE (store.changed.load());
        EXPECT_FALSE (store.fetchIfChanged (snapshot)); // no half-made list
        EXPECT_EQ (snapshot->getNotes().size(), 1u);
    }

    // Leaving the scope publishes once: the version goes up by exactly 1 for all four edits.
    ASSERT_TRUE (store.fetchIfChanged (snapshot));
    EXPECT_EQ (snapshot->getVersion(), version + 1);
    EXPECT_EQ (noteNumbersOf (snapshot->getNotes()), (std::vector<int> { 61, 62 }));
    EXPECT_EQ (snapshot->getNotes()[0].velocity, 9);

    // The step was taken when the transaction began, so one undo goes back to [60].
    EXPECT_EQ (store.getUndoStepCount(), 1u);
    store.undo();
    EXPECT_EQ (noteNumbersOf (store.copyNotes()), (std::vector<int> { 60 }));
}

// A gesture that pushed its step at the press edits without another one;
// a transaction that changes nothing publishes nothing.
TEST (NoteStore, TransactionsWithoutAStepOrAChange)
{
    NoteStore store;
    const NoteSnapshot* snapshot = nullptr;
    const int id = storeEdit (store).addNote (noteAt (60));
    store.fetchIfChanged (snapshot);
    const auto version = store.getVersion();

    {
        // UndoStep::none pushes no step, and with every edit refused nothing is published, so the
        // version stays.
        NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
        edit.setVelocity (id + 1, 5); // unknown id: refused
        edit.removePitchPoint (id, 7);
    }
    EXPECT_FALSE (store.canUndo());
    EXPECT_FALSE (store.changed.load());
    EXPECT_EQ (store.getVersion(), version);

    {
        NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
        edit.setHandlesBroken (id, 0, true); // the roll's view changes, the sound does not
    }
    EXPECT_FALSE (store.changed.load());
    // The version still moves, so the change can be seen through the version, while changed stays
    // down and the audio side fetches nothing.
    EXPECT_GT (store.getVersion(), version);
    EXPECT_TRUE (store.findNote (id)->pitchPoints[0].broken);
}

// Notes are shared, never changed in place: an edit leaves the note in the
// snapshot the audio side plays and in the undo step as it was.
TEST (NoteStore, EditsLeaveSnapshotsAndUndoStepsAlone)
{
    NoteStore store;
    const NoteSnapshot* snapshot = nullptr;
    const int id = storeEdit (store).addNote (noteAt (60));
    storeEdit (store).addNote (noteAt (61));
    store.fetchIfChanged (snapshot);
    // Address of the first played note, kept across the edit.
    const NoteData* played = &snapshot->getNotes()[0];

    {
        NoteStore::Transaction edit (store);
        edit.moveNote (id, 72, 4.0);
        edit.addPitchPoint (id, 0.9, 3.0);
    }

    // The snapshot's note was not changed in place: it still holds note 60 with three points,
    // while the store's note has 72 and four.
    EXPECT_EQ (played->noteNumber, 60);
    EXPECT_EQ (played->pitchPoints.size(), 3u);
    EXPECT_EQ (store.findNote (id)->noteNumber, 72);
    EXPECT_EQ (store.findNote (id)->pitchPoints.size(), 4u);

    ASSERT_TRUE (store.fetchIfChanged (snapshot));
    EXPECT_EQ (snapshot->getNotes()[0].noteNumber, 72);
    EXPECT_EQ (&snapshot->getNotes()[1], store.findNote (id + 1)); // the unchanged note is shared
    // The moved note ends at 4.0 + 1.0 = 5.0, past the other note's end at 1.0.
    EXPECT_DOUBLE_EQ (snapshot->getEndBeat(), 5.0);

    // Undo brings back the earlier note as a whole.
    store.undo();
    EXPECT_EQ (store.findNote (id)->noteNumber, 60);
    EXPECT_EQ (store.findNote (id)->pitchPoints.size(), 3u);
}

TEST (NoteStore, SnapshotPlaysChoppedNotesAsSlices)
{
    NoteStore store;
    NoteData chopped = noteAt (60, 0.0, 2.0);
    chopped.hasChop = true;
    // Boundaries at 0, 0.5 and 1 make two slices of the 2-beat note.
    chopped.chop.CSlice = { 0.0, 0.5, 1.0 };
    const int id = storeEdit (store).addNote (chopped);
    storeEdit (store).addNote (noteAt (64));

    const NoteSnapshot* snapshot = nullptr;
    ASSERT_TRUE (store.fetchIfChanged (snapshot));
    EXPECT_EQ (snapshot->getNotes().size(), 2u);
    // getNotes keeps one entry per note, while getPlayedNotes replaces the chopped note by its two
    // slices, giving 3 entries.
    ASSERT_EQ (snapshot->getPlayedNotes().size(), 3u);
    // Slice ids are derived from the note's id: the first slice of note 1 is -(1 * 100) - 1 =
    // -101.
    EXPECT_EQ (snapshot->getPlayedNotes()[0].id, -(id * 100) - 1);
    // The plain note follows the slices.
    EXPECT_EQ (snapshot->getPlayedNotes()[2].noteNumber, 64);
}
