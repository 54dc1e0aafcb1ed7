/*
 * Checks NoteStore's splitNote, used through storeEdit. In these tests it removes the source note,
 * appends the two parts with new ids at the end of the list, and shares the pitch curve and lanes
 * out between them at the cut. Cuts near the note's ends or outside it are refused with (-1, -1)
 * and change nothing. SplitFixture places the source between two other notes, so the tests can see
 * where the parts land. left and right read the last two notes of a fresh copy of the list.
 */
#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "support/StoreEdit.h"

namespace
{
PitchPoint pt (double t, double v) { return { t, v }; }

struct SplitFixture
{
    NoteStore store;
    int otherId = 0;
    int sourceId = 0;

    // Three notes are added in order: another note, the source, and a third. In the first test the
    // split parts then take ids 4 and 5.
    explicit SplitFixture (NoteData source)
    {
        otherId = storeEdit (store).addNote (NoteData());
        sourceId = storeEdit (store).addNote (source);
        storeEdit (store).addNote (NoteData());
    }

    // The parts are appended as a pair, so the left one is second to last. Each call takes a fresh
    // copy of the list.
    NoteData left() { const auto notes = store.copyNotes(); return notes[notes.size() - 2]; }
    NoteData right() { return store.copyNotes().back(); }
};

void expectCurve (const std::vector<PitchPoint>& actual, const std::vector<PitchPoint>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR (actual[i].t, expected[i].t, 1e-12) << "point " << i;
        EXPECT_NEAR (actual[i].v, expected[i].v, 1e-12) << "point " << i;
    }
}
} // namespace

TEST (NoteSplitting, CutsANoteInTwoAtTheEndOfTheList)
{
    NoteData source;
    source.lengthBeats = 4.0;
    SplitFixture f (source);

    // A 4-beat note cut at beat 1 gives parts at 0..1 and 1..4. The list keeps its first note,
    // loses the source, and ends with the two parts: 3 - 1 + 2 = 4 notes.
    const auto ids = storeEdit (f.store).splitNote (f.sourceId, 1.0);
    EXPECT_EQ (ids, std::make_pair (4, 5));
    EXPECT_EQ (f.store.findNote (f.sourceId), nullptr);
    ASSERT_EQ (f.store.copyNotes().size(), 4u);
    EXPECT_EQ (f.store.copyNotes()[0].id, f.otherId);
    EXPECT_EQ (f.left().id, 4);
    EXPECT_EQ (f.right().id, 5);
    EXPECT_EQ (std::make_pair (f.left().startBeat, f.left().lengthBeats), std::make_pair (0.0, 1.0));
    EXPECT_EQ (std::make_pair (f.right().startBeat, f.right().lengthBeats), std::make_pair (1.0, 3.0));
    EXPECT_TRUE (f.left().pitchPoints.empty()); // no curve: none made up
}

TEST (NoteSplitting, RefusesCutsNearEitherEnd)
{
    NoteData source;
    source.startBeat = 2.0;
    source.lengthBeats = 1.0;
    // 2.005 and 2.01 lie too close to the start at beat 2, and 2.99 too close to the end at beat
    // 3. 3.5, 1.0 and 99.0 lie outside the note.
    for (double beat : { 2.005, 2.01, 2.99, 3.5, 1.0, 99.0 })
    {
        SplitFixture f (source);
        const NoteSnapshot* snapshot = nullptr;
        // Consuming the change flag first lets the check below show that a refused split sets no
        // flag.
        f.store.fetchIfChanged (snapshot); // clear the flag
        EXPECT_EQ (storeEdit (f.store).splitNote (f.sourceId, beat), std::make_pair (-1, -1)) << beat;
        EXPECT_EQ (f.store.copyNotes().size(), 3u);
        EXPECT_FALSE (f.store.changed.load());
    }

    NoteStore empty;
    // An empty store has no note with id 1, so the split is refused.
    EXPECT_EQ (storeEdit (empty).splitNote (1, 0.5), std::make_pair (-1, -1));
}

TEST (NoteSplitting, PartsMeetOnTheCurve)
{
    NoteData source;
    source.lengthBeats = 2.0;
    source.pitchPoints = { pt (0.0, 0.0), pt (1.0, 2.0) };
    SplitFixture f (source);
    storeEdit (f.store).splitNote (f.sourceId, 1.0);
    // Cutting the 2-beat note at beat 1 is c = 0.5. The curve from 0 to 2 reads 1 there. Each
    // part's times are rescaled to 0..1 and both meet at that value.
    expectCurve (f.left().pitchPoints, { pt (0.0, 0.0), pt (1.0, 1.0) });
    expectCurve (f.right().pitchPoints, { pt (0.0, 1.0), pt (1.0, 2.0) });

    // A point within 0.001 of the cut is dropped; handles scale with the part.
    source.pitchPoints = { pt (0.0, 0.0), pt (0.5005, 7.0), pt (0.75, 4.0), pt (1.0, 4.0) };
    source.pitchPoints[2].hix = -0.05;
    source.pitchPoints[2].hiy = 1.5;
    source.pitchPoints[2].broken = true;
    SplitFixture g (source);
    storeEdit (g.store).splitNote (g.sourceId, 1.0);
    // The point at 0.5005 lies within 0.001 of the cut and is dropped. The cut value is
    // interpolated between (0, 0) and (0.5005, 7), giving 7 × 0.5 / 0.5005.
    const double s = 7.0 * 0.5 / 0.5005;
    expectCurve (g.left().pitchPoints, { pt (0.0, 0.0), pt (1.0, s) });
    expectCurve (g.right().pitchPoints, { pt (0.0, s), pt (0.5, 4.0), pt (1.0, 4.0) });
    // The right part is half the note, so the point at 0.75 lands at (0.75 - 0.5) / 0.5 = 0.5. Its
    // hix doubles from -0.05 to -0.1, while hiy and broken carry over.
    EXPECT_DOUBLE_EQ (g.right().pitchPoints[1].hix, -0.1);
    EXPECT_DOUBLE_EQ (g.right().pitchPoints[1].hiy, 1.5);
    EXPECT_TRUE (g.right().pitchPoints[1].broken);

    // Before the first point the curve rises from an implicit (0, 0).
    source.pitchPoints = { pt (0.8, 4.0) };
    SplitFixture h (source);
    storeEdit (h.store).splitNote (h.sourceId, 0.8); // c = 0.4 of the 2-beat note
    expectCurve (h.left().pitchPoints, { pt (1.0, 2.0) });
    // The curve reads 2 at c 0.4, halfway to (0.8, 4). The left part keeps no point at 0, only (1,
    // 2). The right part's point moves to (0.8 - 0.4) / 0.6.
    expectCurve (h.right().pitchPoints, { pt (0.0, 2.0), pt (0.4 / 0.6, 4.0) });
}

// A cut keeps what the user set on the note and shares the lanes out like the
// pitch curve, instead of resetting both parts to a new note's defaults.
TEST (NoteSplitting, PartsKeepTheNotesValuesAndLanes)
{
    NoteData source;
    source.noteNumber = 48;
    source.lengthBeats = 4.0;
    source.velocity = 30;
    source.releaseVelocity = 90;
    source.ghosted = true;
    source.hasColour = true;
    source.colA = 0xff010203;
    source.colB = 0xff040506;
    source.lineW = 2.5f;
    source.hasPointColour = true;
    source.ptCol = 0xff0a0b0c;
    source.pressurePoints = { pt (0.0, 0.2), pt (0.5, 1.0), pt (1.0, 0.0) };
    source.prEd = true;
    source.pitchLfos = { PitchLfo() };
    source.exprLfos = { ExprLfo() };
    source.hasChop = true;
    source.chop.CSlice = { 0.0, 1.0 };
    SplitFixture f (source);

    storeEdit (f.store).splitNote (f.sourceId, 1.0); // c = 0.25
    const auto left = f.left();
    const auto right = f.right();
    for (const auto* part : { &left, &right })
    {
        EXPECT_EQ (part->noteNumber, 48);
        EXPECT_EQ (part->velocity, 30);
        EXPECT_EQ (part->releaseVelocity, 90);
        EXPECT_TRUE (part->ghosted);
        EXPECT_TRUE (part->hasColour);
        EXPECT_EQ (part->colA, 0xff010203u);
        EXPECT_EQ (part->colB, 0xff040506u);
        EXPECT_EQ (part->lineW, 2.5f);
        EXPECT_TRUE (part->hasPointColour);
        EXPECT_EQ (part->ptCol, 0xff0a0b0cu);
        EXPECT_TRUE (part->prEd);
        EXPECT_FALSE (part->slEd);
        // LFO items and the chop are not carried over, so neither part has them.
        EXPECT_TRUE (part->pitchLfos.empty() && part->exprLfos.empty());
        EXPECT_FALSE (part->hasChop);
    }

    // At c = 0.25, pressure between (0, 0.2) and (0.5, 1.0) reads 0.6. The right part maps 0.5 to
    // (0.5 - 0.25) / 0.75 = 1/3.
    expectCurve (f.left().pressurePoints, { pt (0.0, 0.2), pt (1.0, 0.6) });
    expectCurve (f.right().pressurePoints, { pt (0.0, 0.6), pt (1.0 / 3.0, 1.0), pt (1.0, 0.0) });
    // The default slide lane is flat and stays flat on both sides.
    expectCurve (f.left().slidePoints, { pt (0.0, 0.5), pt (1.0, 0.5) });
    expectCurve (f.right().slidePoints, { pt (0.0, 0.5), pt (1.0, 0.5) });
}
