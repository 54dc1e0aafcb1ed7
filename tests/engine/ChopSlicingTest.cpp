/*
 * Exercises expandChoppedNotes, which replaces each note that has chop data with slice notes, and
 * the store's bakeChop, which writes such slices into a NoteStore as new notes. Every chopped note
 * here starts at beat 4 and lasts 2 beats, so a boundary fraction f lands on beat 4 + 2f. The
 * expected ids show how slices are numbered: minus (note id × 100 + range number), with ranges
 * counted from 1. For example, range 2 of note 7 gives -702. Render slices and baked slices keep
 * different sets of the parent's properties, which the last tests compare.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ChopSlicing.h"
#include "engine/CurveEvaluation.h"
#include "engine/NoteStore.h"
#include "support/StoreEdit.h"

namespace
{
PitchPoint pt (double t, double v) { return { t, v }; }

// Boundaries are fractions of the note's length. A gap of 0.1 keeps each slice's start and takes
// 10% off the length of its range.
NoteData choppedNote (int id, std::vector<double> boundaries, double gap = 0.1)
{
    NoteData n;
    n.id = id;
    n.startBeat = 4.0;
    n.lengthBeats = 2.0;
    n.hasChop = true;
    n.chop.CSlice = std::move (boundaries);
    n.chop.gap = gap;
    return n;
}

std::vector<int> idsOf (const std::vector<NoteData>& notes)
{
    std::vector<int> out;
    for (const auto& n : notes)
        out.push_back (n.id);
    return out;
}
} // namespace

TEST (ChopSlicing, CutsChoppedNotesInPlace)
{
    NoteData plain;
    plain.id = 1;
    // The plain notes keep their places, and the chopped note between them becomes two slices.
    // Each range is half of 2 beats, so 1 beat less the 0.1 gap gives 0.9, and the second slice
    // starts at 4 + 0.5 × 2 = 5.
    const auto out = expandChoppedNotes ({ plain, choppedNote (7, { 0.0, 0.5, 1.0 }), plain });

    EXPECT_EQ (idsOf (out), (std::vector<int> { 1, -701, -702, 1 }));
    EXPECT_DOUBLE_EQ (out[1].startBeat, 4.0);
    EXPECT_DOUBLE_EQ (out[2].startBeat, 5.0);
    EXPECT_DOUBLE_EQ (out[1].lengthBeats, 0.9);
    EXPECT_DOUBLE_EQ (out[2].lengthBeats, 0.9);
    EXPECT_TRUE (out[1].pitchPoints.empty()); // no curve, no LFO: none made up
}

// Which ranges a chop yields and the ids of the slices that survive.
struct RangeCase
{
    const char* name;
    // Mode 0 reads the boundaries. Mode 1 reads the rhythm ranges when it has any and falls back
    // to the boundaries otherwise, as the cases show.
    int mode;
    std::vector<double> boundaries;
    std::vector<ChopRange> rhythm;
    double gap;
    std::vector<int> expectedIds; // empty: the note is silent
};

void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.name; }

class ChopRanges : public testing::TestWithParam<RangeCase> {};

TEST_P (ChopRanges, NumberEveryRange)
{
    const auto& c = GetParam();
    auto note = choppedNote (3, c.boundaries, c.gap);
    note.chop.mode = c.mode;
    note.chop.CRG = c.rhythm;
    EXPECT_EQ (idsOf (expandChoppedNotes ({ note })), c.expectedIds);
}

INSTANTIATE_TEST_SUITE_P (ChopSlicing, ChopRanges, testing::Values (
    RangeCase { "a too short range still counts", 1, {}, { { 0.0, 0.004 }, { 0.1, 0.5 } }, 0.1, { -302 } },
    RangeCase { "gap 1.0 leaves nothing", 0, { 0.0, 0.5, 1.0 }, {}, 1.0, {} },
    RangeCase { "a single boundary plays the note as it is", 0, { 0.5 }, {}, 0.1, { 3 } },
    RangeCase { "rhythm mode without ranges slices by boundaries", 1, { 0.0, 0.5, 1.0 }, {}, 0.1, { -301, -302 } },
    RangeCase { "curve mode ignores rhythm ranges", 0, { 0.0, 1.0 }, { { 0.0, 0.2 }, { 0.2, 0.4 } }, 0.1, { -301 } }));

TEST (ChopSlicing, VelocityAndGapCurvesAreReadAtMidpoints)
{
    auto note = choppedNote (1, { 0.0, 0.5, 1.0 }, 0.5);
    note.velocity = 100;
    note.chop.CVP = { pt (0.25, 0.0), pt (0.75, 1.5) };
    note.chop.CGP = { pt (0.0, 0.0), pt (1.0, 1.0) }; // factor 0.25 and 0.75 at the midpoints
    const auto out = expandChoppedNotes ({ note });

    ASSERT_EQ (out.size(), 2u);
    EXPECT_EQ (out[0].velocity, 1);   // factor 0 still sounds
    EXPECT_EQ (out[1].velocity, 100); // factor 1.5 taken as 1
    // The gap factor scales the 0.5 gap, so 0.5 × 0.25 = 0.125 and 0.5 × 0.75 = 0.375 of each
    // 1-beat range are cut off.
    EXPECT_DOUBLE_EQ (out[0].lengthBeats, 0.5 * (1.0 - 0.125) * 2.0);
    EXPECT_DOUBLE_EQ (out[1].lengthBeats, 0.5 * (1.0 - 0.375) * 2.0);
}

TEST (ChopSlicing, SlicesFollowThePitchCurve)
{
    auto note = choppedNote (1, { 0.0, 0.02, 1.0 }, 0.0);
    note.pitchPoints = { pt (0.0, 0.0), pt (1.0, 4.0) };
    auto out = expandChoppedNotes ({ note });
    ASSERT_EQ (out.size(), 2u);
    // Pitch curves are resampled per slice. The whole note gets 129 points (128 steps), the
    // 0.98-long slice 126, and even the 0.02-long slice 9. The second slice's first point reads
    // the 0→4 line at 0.02, which gives 0.08.
    EXPECT_EQ (out[0].pitchPoints.size(), 9u);
    EXPECT_EQ (out[1].pitchPoints.size(), 126u); // 0.98 * 128 = 125 steps
    EXPECT_NEAR (out[1].pitchPoints.front().v, 0.08, 1e-12);
    EXPECT_NEAR (out[1].pitchPoints.back().v, 4.0, 1e-12);

    note.chop.CSlice = { 0.0, 1.0 };
    EXPECT_EQ (expandChoppedNotes ({ note })[0].pitchPoints.size(), 129u);

    // With curve off, a slice keeps only its two end values: the 0→4 line read at 0.25 and 0.75
    // gives 1.0 and 3.0.
    note.chop.curve = false;
    note.chop.CSlice = { 0.25, 0.75 };
    out = expandChoppedNotes ({ note });
    ASSERT_EQ (out[0].pitchPoints.size(), 2u);
    EXPECT_DOUBLE_EQ (out[0].pitchPoints[0].v, 1.0);
    EXPECT_DOUBLE_EQ (out[0].pitchPoints[1].v, 3.0);
}

TEST (ChopSlicing, SliceLanesStartAndEndOnTheLanesStraightLine)
{
    auto note = choppedNote (1, { 0.2, 0.6 }, 0.0);
    // The range is 0.2 to 0.6, and the points at 0.2005 and 0.5995 sit just inside it. The slice
    // still keeps only three points: the line's value at 0.2, then the peak at 0.4, which maps to
    // (0.4 − 0.2) / 0.4 = 0.5 within the slice, then the end at 1.0.
    note.pressurePoints = { pt (0.0, 0.0), pt (0.2005, 0.9), pt (0.4, 1.0), pt (0.5995, 0.1), pt (1.0, 0.0) };
    note.prEd = true;
    note.ghosted = true;
    note.releaseVelocity = 10;
    note.hasColour = true;
    const auto slice = expandChoppedNotes ({ note })[0];

    ASSERT_EQ (slice.pressurePoints.size(), 3u);
    EXPECT_NEAR (slice.pressurePoints[0].v, evaluateLinearCurve (note.pressurePoints, 0.2), 1e-12);
    EXPECT_NEAR (slice.pressurePoints[1].t, 0.5, 1e-12);
    EXPECT_EQ (slice.pressurePoints[1].v, 1.0);
    EXPECT_EQ (slice.pressurePoints[2].t, 1.0);
    // Lanes the parent left empty stay empty, while the flags and the release velocity are copied.
    EXPECT_TRUE (slice.slidePoints.empty());
    EXPECT_TRUE (slice.prEd);
    EXPECT_TRUE (slice.ghosted);
    EXPECT_EQ (slice.releaseVelocity, 10);
    EXPECT_FALSE (slice.hasColour); // render slices are drawn by their parent
}

// Slice ids are derived from the range number, so a note with more than 100
// ranges would give slice 100 of note n the id of slice 0 of note n + 1.
TEST (ChopSlicing, CapsANoteAt100Slices)
{
    // 151 boundaries make 150 equal ranges, and each note keeps 100 of them. Two notes therefore
    // give 200 slices, all with distinct ids.
    std::vector<double> boundaries;
    for (int k = 0; k <= 150; ++k)
        boundaries.push_back (k / 150.0);

    const auto out = expandChoppedNotes ({ choppedNote (1, boundaries, 0.0), choppedNote (2, boundaries, 0.0) });
    EXPECT_EQ (out.size(), 200u);
    const auto ids = idsOf (out);
    EXPECT_EQ (std::set<int> (ids.begin(), ids.end()).size(), 200u);

    NoteStore store;
    const int id = storeEdit (store).addNote (choppedNote (0, boundaries, 0.0));
    // Baking applies the same cap.
    EXPECT_EQ (storeEdit (store).bakeChop (id).size(), 100u);
}

TEST (ChopSlicing, BakingAppendsSlicesAsNewNotes)
{
    NoteStore store;
    auto source = choppedNote (0, { 0.0, 0.5, 1.0 });
    source.hasColour = true;
    source.colA = 0xff112233;
    source.lineW = 3.0f;
    source.releaseVelocity = 10;
    source.prEd = true;
    const int chopped = storeEdit (store).addNote (source);
    const int other = storeEdit (store).addNote (NoteData());

    const NoteSnapshot* snapshot = nullptr;
    // Fetching the snapshot resets the changed flag, so the check after the bake sees only the
    // bake's own change.
    store.fetchIfChanged (snapshot);
    // The two slices get fresh ids 3 and 4, and bakeChop returns them.
    EXPECT_EQ (storeEdit (store).bakeChop (chopped), (std::set<int> { 3, 4 }));
    EXPECT_TRUE (store.changed.load());

    const auto notes = store.copyNotes();
    ASSERT_EQ (notes.size(), 3u);
    // The chopped note is gone: the untouched note comes first and the slices follow it.
    EXPECT_EQ (notes[0].id, other);
    for (size_t i : { 1u, 2u })
    {
        const auto& slice = notes[i];
        EXPECT_EQ (slice.colA, 0xff112233u);
        EXPECT_EQ (slice.lineW, 3.0f);
        // Unlike render slices, baked slices keep colour and line width but reset release velocity
        // to 64 and drop pressure, prEd and the chop itself.
        EXPECT_EQ (slice.releaseVelocity, 64);
        EXPECT_TRUE (slice.pressurePoints.empty());
        EXPECT_FALSE (slice.prEd);
        EXPECT_FALSE (slice.hasChop);
    }
    EXPECT_DOUBLE_EQ (notes[2].startBeat, 5.0);
}

TEST (ChopSlicing, BakingWithoutSlicesLeavesOrRemovesTheNote)
{
    NoteStore store;
    const int plain = storeEdit (store).addNote (NoteData());
    const int oneBoundary = storeEdit (store).addNote (choppedNote (0, { 0.5 }));
    const int silent = storeEdit (store).addNote (choppedNote (0, { 0.0, 0.5, 1.0 }, 1.0));
    const NoteSnapshot* snapshot = nullptr;
    store.fetchIfChanged (snapshot);

    // A note without chop, a note whose single boundary makes no range, and an id not in the store
    // all give an empty set and leave the store as it was.
    EXPECT_TRUE (storeEdit (store).bakeChop (plain).empty());
    EXPECT_TRUE (storeEdit (store).bakeChop (oneBoundary).empty());
    EXPECT_TRUE (storeEdit (store).bakeChop (99).empty());
    EXPECT_FALSE (store.changed.load());
    EXPECT_EQ (store.copyNotes().size(), 3u);

    EXPECT_TRUE (storeEdit (store).bakeChop (silent).empty()); // every slice too short: removed
    EXPECT_EQ (store.copyNotes().size(), 2u);
    EXPECT_EQ (store.findNote (silent), nullptr);
    EXPECT_TRUE (store.changed.load());
}
