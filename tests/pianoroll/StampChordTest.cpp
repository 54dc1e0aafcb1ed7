#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/commands/StampChord.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"
#include "pianoroll/RollTestSketch.h"
#include "support/StoreEdit.h"

namespace
{
struct StampCase
{
    const char* name;
    int family;
    int chord;
    int inversion;
    bool bass;
    bool arp;
    bool includeBass;
    int rateIndex;
    int root;
    double length;
    // {pitch, start, length} in creation order
    std::vector<std::tuple<int, double, double>> expected;
};

void PrintTo (const StampCase& c, std::ostream* os) { *os << c.name; }

class StampCommit : public testing::TestWithParam<StampCase> {};

RollModel modelFor (const StampCase& c)
{
    RollModel model;
    model.chords.settings.familyIndex = c.family;
    model.chords.settings.chordIndex = c.chord;
    model.chords.settings.inversion = c.inversion;
    model.chords.settings.bass = c.bass;
    model.chords.settings.arp = c.arp;
    model.chords.settings.includeBassInArp = c.includeBass;
    model.chords.settings.rateIndex = c.rateIndex;
    model.chords.settings.gate = 1.0;
    return model;
}
} // namespace

TEST_P (StampCommit, PlacesTheChordAsOneUndoStep)
{
    const auto& c = GetParam();
    auto model = modelFor (c);
    NoteStore store;
    storeEdit (store).createNote (40, 0.0, 1.0);
    const auto before = store.copyNotes();

    const auto ids = commitStampChord (model, store, c.root, 2.0, c.length);

    const auto notes = store.copyNotes();
    ASSERT_EQ (notes.size(), c.expected.size() + 1);
    ASSERT_EQ (ids.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
    {
        const auto& note = notes[i + 1];
        EXPECT_EQ (note.id, ids[i]);
        EXPECT_EQ (note.noteNumber, std::get<0> (c.expected[i])) << "note " << i;
        EXPECT_DOUBLE_EQ (note.startBeat, std::get<1> (c.expected[i])) << "note " << i;
        EXPECT_DOUBLE_EQ (note.lengthBeats, std::get<2> (c.expected[i])) << "note " << i;
        EXPECT_EQ (note.velocity, 100);
    }

    // The new notes are the selection, the first the focus; the length is
    // the next stamp's and the Pencil's.
    EXPECT_EQ (model.selection.selectedNotes, std::set<int> (ids.begin(), ids.end()));
    EXPECT_EQ (model.selection.focusNoteId, ids.front());
    EXPECT_DOUBLE_EQ (model.chords.settings.defaultLength, c.length);
    EXPECT_DOUBLE_EQ (model.tools.lastNoteLength, c.length);

    // One undo step takes the whole chord away.
    EXPECT_EQ (store.getUndoStepCount(), 1u);
    store.undo();
    EXPECT_EQ (store.copyNotes().size(), before.size());
}

INSTANTIATE_TEST_SUITE_P (Stamp, StampCommit, testing::Values (
    StampCase { "MajorAtC5", 2, 0, 0, false, false, false, 3, 60, 4.0,
                { { 60, 2.0, 4.0 }, { 64, 2.0, 4.0 }, { 67, 2.0, 4.0 } } },
    // The root note becomes the lowest of the inverted voicing.
    StampCase { "MajorFirstInversion", 2, 0, 1, false, false, false, 3, 60, 4.0,
                { { 60, 2.0, 4.0 }, { 63, 2.0, 4.0 }, { 68, 2.0, 4.0 } } },
    // The bass takes the root, the chord moves an octave up; bass last.
    StampCase { "MajorWithBass", 2, 0, 0, true, false, false, 3, 60, 4.0,
                { { 72, 2.0, 4.0 }, { 76, 2.0, 4.0 }, { 79, 2.0, 4.0 }, { 60, 2.0, 4.0 } } },
    // One note has no bass and no arpeggio.
    StampCase { "SingleWithBassAndArp", 0, 0, 0, true, true, true, 3, 60, 2.0, { { 60, 2.0, 2.0 } } },
    // Notes above the keyboard stack on 127 and stay.
    StampCase { "Dom13AtTheTop", 4, 8, 0, false, false, false, 3, 120, 1.0,
                { { 120, 2.0, 1.0 }, { 124, 2.0, 1.0 }, { 127, 2.0, 1.0 }, { 127, 2.0, 1.0 },
                  { 127, 2.0, 1.0 }, { 127, 2.0, 1.0 } } },
    // Arp rate index above the table: 1/16 of a beat steps; Power chord up.
    StampCase { "ArpRateAboveTable", 1, 0, 0, false, true, false, 9, 60, 0.25,
                { { 60, 2.0, 0.0625 }, { 67, 2.0625, 0.0625 }, { 60, 2.125, 0.0625 }, { 67, 2.1875, 0.0625 } } },
    // Below the table: 4-beat steps, so a 4-beat stamp is one step.
    StampCase { "ArpRateBelowTable", 1, 0, 0, false, true, false, -3, 60, 4.0, { { 60, 2.0, 4.0 } } },
    // The bass outside the arpeggio is held for the whole length, last.
    StampCase { "ArpWithHeldBass", 1, 0, 0, true, true, false, 2, 48, 2.0,
                { { 60, 2.0, 1.0 }, { 67, 3.0, 1.0 }, { 48, 2.0, 2.0 } } },
    // The bass inside the arpeggio is its first step.
    StampCase { "ArpIncludingBass", 1, 0, 0, true, true, true, 2, 48, 3.0,
                { { 48, 2.0, 1.0 }, { 60, 3.0, 1.0 }, { 67, 4.0, 1.0 } } }));

TEST (Stamp, ScaleLockSnapsEveryPitchAfterClamping)
{
    RollModel model;
    model.scaleHighlight.on = true;
    model.scaleHighlight.lockToScale = true;
    model.scaleHighlight.root = 0;
    model.scaleHighlight.scaleIndex = 0; // major
    model.chords.settings.familyIndex = 2;
    model.chords.settings.chordIndex = 1; // Minor: 0 3 7, the 3 is out of C major
    NoteStore store;
    commitStampChord (model, store, 60, 0.0, 1.0);
    std::vector<int> pitches;
    for (const auto& note : store.copyNotes())
        pitches.push_back (note.noteNumber);
    ASSERT_EQ (pitches.size(), 3u);
    EXPECT_EQ (pitches[0], 60);
    EXPECT_NE (pitches[1], 63);
    EXPECT_EQ (pitches[2], 67);
}

TEST (Stamp, ReleaseLengthFollowsTheGridAndFallsBackForShortDrags)
{
    using namespace rollTestSketch;
    RollModel model;
    const RollGeometry geometry (model.view, 1000, 650);
    model.chords.dragStartBeat = 2.0;
    model.chords.settings.defaultLength = 3.0;

    // 30 px a beat: a drag to beat 4 gives 2 beats, one of 0.1 beat or to
    // the left of the start gives the last placed length.
    EXPECT_DOUBLE_EQ (stampLengthForRelease (model, geometry, xOf (4.0)), 2.0);
    EXPECT_DOUBLE_EQ (stampLengthForRelease (model, geometry, xOf (2.1)), 3.0);
    EXPECT_DOUBLE_EQ (stampLengthForRelease (model, geometry, xOf (1.0)), 3.0);
}

TEST (Stamp, GhostAndPlacementDrawTheSameRandomArpeggio)
{
    RollModel model;
    model.chords.settings.familyIndex = 3;   // Dom7
    model.chords.settings.arp = true;
    model.chords.settings.pattern = 3;       // Rnd
    model.chords.settings.rateIndex = 4;
    const auto ghost = stampChordFor (model, 60, 0.0, 4.0);
    NoteStore store;
    commitStampChord (model, store, 60, 0.0, 4.0);
    const auto placed = store.copyNotes();
    ASSERT_EQ (placed.size(), ghost.size());
    for (size_t i = 0; i < placed.size(); ++i)
    {
        EXPECT_EQ (placed[i].noteNumber, ghost[i].note.noteNumber);
        EXPECT_DOUBLE_EQ (placed[i].startBeat, ghost[i].note.startBeat);
        EXPECT_EQ (ghost[i].kind, StampNoteKind::arpeggio);
    }
}
