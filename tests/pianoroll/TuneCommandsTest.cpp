/*
 * Checks the two tuning commands against a NoteStore. tuneNotes shifts whole notes by a table's
 * offset for their pitch class over a root. tunePoints snaps chosen curve points to the nearest
 * semitone before adding that offset. Each call, even one that changes nothing, must land as
 * exactly one undo step, and unknown note ids and point indexes are skipped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/commands/TuneNotes.h"
#include "pianoroll/commands/TunePoints.h"
#include "support/StoreEdit.h"

namespace
{
PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

struct TuneFixture
{
    // Adds a 2-beat note with the given curve through storeEdit and returns the id the store gave
    // it.
    int add (int pitch, std::vector<PitchPoint> points = {})
    {
        NoteData note;
        note.noteNumber = pitch;
        note.lengthBeats = 2.0;
        note.pitchPoints = std::move (points);
        return storeEdit (store).addNote (note);
    }

    // Copies the curve; the id must name a note in the store.
    std::vector<PitchPoint> curve (int id) { return store.findNote (id)->pitchPoints; }

    NoteStore store;
};

// Table indexes, passed as the last argument of both commands.
constexpr int justMajor = 0, justMinor = 1;
} // namespace

TEST (TuneNotes, FlatNotesGetACurveBentOnesKeepTheirShapeAndTheRootStaysStraight)
{
    TuneFixture f;
    const int root = f.add (60);
    const int third = f.add (64);
    const int fifth = f.add (67, { point (0.0, 0.0), point (0.5, 1.0), point (1.0, -0.5) });
    const int seventh = f.add (58);
    const int untouched = f.add (62);
    const auto steps = f.store.getUndoStepCount();

    // Root 0 is C, and 9999 names no note, so it is skipped. A flat note gets a two-point curve at
    // its class's offset, -0.137 for the third. The bent fifth keeps its three points, each raised
    // by 0.02. 58 is class 10 and takes the minor table's -0.176.
    tuneNotes (f.store, { root, third, fifth, seventh, 9999 }, 0, justMinor);

    EXPECT_EQ (f.store.getUndoStepCount(), steps + 1);
    EXPECT_TRUE (f.curve (root).empty());
    EXPECT_TRUE (f.curve (untouched).empty());
    const auto t = f.curve (third);
    ASSERT_EQ (t.size(), 2u);
    EXPECT_DOUBLE_EQ (t[0].t, 0.0);
    EXPECT_DOUBLE_EQ (t[1].t, 1.0);
    EXPECT_DOUBLE_EQ (t[0].v, -0.137);
    EXPECT_DOUBLE_EQ (t[1].v, -0.137);
    const auto b = f.curve (fifth);
    ASSERT_EQ (b.size(), 3u);
    const double expected[] = { 0.02, 1.02, -0.48 };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR (b[i].v, expected[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ (b[1].t, 0.5);
    EXPECT_NEAR (f.curve (seventh)[0].v, -0.176, 1e-12) << "the minor table's seventh";

    f.store.undo();
    EXPECT_TRUE (f.curve (third).empty());
    EXPECT_DOUBLE_EQ (f.curve (fifth)[1].v, 1.0);
}

TEST (TuneNotes, AnApplyThatChangesNothingIsStillOneUndoStep)
{
    TuneFixture f;
    const int a = f.add (60);
    const int b = f.add (72);
    const auto steps = f.store.getUndoStepCount();
    const auto version = f.store.getVersion();
    // Both notes are class C over root C, so nothing changes and the store's version stays, yet an
    // undo step is still pushed.
    tuneNotes (f.store, { a, b }, 0, justMajor);
    EXPECT_EQ (f.store.getUndoStepCount(), steps + 1);
    EXPECT_EQ (f.store.getVersion(), version);
    EXPECT_TRUE (f.curve (a).empty());
}

TEST (TunePoints, SnapsEachPointToItsSemitoneThenOffsetsItsPitchClass)
{
    TuneFixture f;
    // 60.4 and 63.6 over C; a third point already detuned far off E.
    const int id = f.add (60, { point (0.0, 0.4), point (0.5, 3.6), point (1.0, 4.3) });
    const int other = f.add (67, { point (0.0, -0.1), point (1.0, 0.0) });
    const auto steps = f.store.getUndoStepCount();

    // 0.4 snaps to 0, class C, and gives 0. 3.6 snaps to 4, class E, and gives 4 - 0.137. The
    // other note's -0.1 snaps to 0 on G and gets 0.02. Index 7 and note 4242 do not exist.
    tunePoints (f.store, { { id, 0 }, { id, 1 }, { other, 0 }, { other, 7 }, { 4242, 0 } }, 0, justMajor);

    EXPECT_EQ (f.store.getUndoStepCount(), steps + 1);
    const auto c = f.curve (id);
    EXPECT_NEAR (c[0].v, 0.0, 1e-12);
    EXPECT_NEAR (c[1].v, 4.0 - 0.137, 1e-12);
    EXPECT_DOUBLE_EQ (c[2].v, 4.3) << "not selected";
    EXPECT_DOUBLE_EQ (c[1].t, 0.5);
    EXPECT_NEAR (f.curve (other)[0].v, 0.02, 1e-12);
    EXPECT_DOUBLE_EQ (f.curve (other)[1].v, 0.0);

    // Tuning again lands on the same values: the old detuning is dropped.
    tunePoints (f.store, { { id, 1 } }, 0, justMajor);
    // 3.863 snaps back to 4, so the earlier offset is not added twice.
    EXPECT_NEAR (f.curve (id)[1].v, 4.0 - 0.137, 1e-12);

    // A pitch halfway between two semitones goes up to the higher one.
    const int halfway = f.add (60, { point (0.0, -0.5), point (1.0, 0.5) });
    // -0.5 rounds up to 0 and 0.5 rounds up to 1, whose class gives 1.117 in all.
    tunePoints (f.store, { { halfway, 0 }, { halfway, 1 } }, 0, justMajor);
    EXPECT_NEAR (f.curve (halfway)[0].v, 0.0, 1e-12);
    EXPECT_NEAR (f.curve (halfway)[1].v, 1.117, 1e-12);
}
