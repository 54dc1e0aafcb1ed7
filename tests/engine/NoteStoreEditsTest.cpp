/*
 * Exercises the one-note edits that storeEdit reaches on a NoteStore: each test builds its note
 * through OneNote, runs edits, and reads the result back with findNote. The parameterised suites
 * keep one case per struct row, and a PrintTo overload lets gtest name each case by its text. The
 * cases pin down the clamping rules (point times between neighbours and within 0 to 1, lane values
 * within 0 to 1, note number, velocity, minimum length), how resize and trim remap points so they
 * keep their beats, and which edits are refused and leave the note as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/NoteStore.h"
#include "support/StoreEdit.h"

namespace
{
// Only time and value are given; the handle fields and the broken flag keep their defaults.
PitchPoint pt (double t, double v) { return { t, v }; }

// Pulls the times out of a point list so whole lists can be compared at once.
std::vector<double> timesOf (const std::vector<PitchPoint>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back (p.t);
    return out;
}

// Values counterpart of timesOf, for checks on the order or offset of values.
std::vector<double> valuesOf (const std::vector<PitchPoint>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        out.push_back (p.v);
    return out;
}

// A store holding one note (id 1) built by `prepare`.
struct OneNote
{
    NoteStore store;
    int id = 0;

    // `prepare` may be empty, and then a default NoteData goes in; addNote hands out its own id,
    // so in the fresh store the note gets id 1 whatever prepare puts in n.id.
    explicit OneNote (std::function<void (NoteData&)> prepare = {})
    {
        NoteData n;
        if (prepare)
            prepare (n);
        // addNote also gives empty pressure, slide and pan lanes their two default points; the
        // lane tests rely on these when they move or remove indices 0 and 1.
        id = storeEdit (store).addNote (n);
    }

    // Dereferences findNote without a null check, so it is only for a note still in the store.
    // Edits replace a note rather than change it, so the tests call note() again after each edit
    // instead of keeping an earlier reference.
    const NoteData& note() { return *store.findNote (id); }
};

// Times are compared within 1e-12 because resize and trim compute them by scaling. The size is
// asserted first so a wrong count stops before indexing past either list; ASSERT_EQ returns only
// from this helper, and the calling test goes on.
void expectTimes (const std::vector<PitchPoint>& points, std::vector<double> expected)
{
    const auto actual = timesOf (points);
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1e-12) << "point " << i;
}
} // namespace

// Point moves: neighbour clamps on the pitch curve and the lanes.
struct MoveCase
{
    const char* name;
    std::function<void (NoteStore&, int)> move;
    // Times expected on the pitch curve, or on the pan lane when the move left paEd set.
    std::vector<double> expectedTimes;
    // Whether the move is expected to set paEd. The test reads the flag to choose which list to
    // check, then requires the flag to match this value.
    bool laneEdited;
};

// Makes gtest print the case name, not the struct's bytes, when a case fails.
void PrintTo (const MoveCase& c, std::ostream* os) { *os << c.name; }

class NoteStoreMoves : public testing::TestWithParam<MoveCase> {};

TEST_P (NoteStoreMoves, ClampTimes)
{
    OneNote f ([] (NoteData& n)
    {
        // Neighbours at 0.2, 0.5 and 0.6 give each case a known gap to clamp against.
        n.pitchPoints = { pt (0.2, 0.0), pt (0.5, 1.0), pt (0.6, 2.0) };
        // The pan lane uses the same times, so the lane case clamps against the same neighbours as
        // the curve cases.
        n.panPoints = { pt (0.2, 0.0), pt (0.5, 1.0), pt (0.6, 0.2) };
    });
    GetParam().move (f.store, f.id);

    // The flag picks the list, so a pan move that forgets to set paEd fails both the time check
    // and the flag check.
    const bool panCase = f.note().paEd;
    expectTimes (panCase ? f.note().panPoints : f.note().pitchPoints, GetParam().expectedTimes);
    EXPECT_EQ (panCase, GetParam().laneEdited);
}

// Clamped moves keep 0.001 between a point and each neighbour: the middle point moved to 0.7 stops
// at 0.6 - 0.001 = 0.599, and the pan move to 0.1 stops at 0.2 + 0.001 = 0.201. Free moves ignore
// the neighbours and leave the list unsorted, but they still clamp to 0..1, so 1.7 becomes 1.0.
INSTANTIATE_TEST_SUITE_P (NoteStoreEdits, NoteStoreMoves, testing::Values (
    MoveCase { "middle point stops before its right neighbour",
               [] (NoteStore& s, int id) { storeEdit (s).movePitchPoint (id, 1, 0.7, 5.0); }, { 0.2, 0.599, 0.6 }, false },
    MoveCase { "first point stops at 0",
               [] (NoteStore& s, int id) { storeEdit (s).movePitchPoint (id, 0, -0.3, 0.0); }, { 0.0, 0.5, 0.6 }, false },
    MoveCase { "last point stops at 1",
               [] (NoteStore& s, int id) { storeEdit (s).movePitchPoint (id, 2, 1.4, 0.0); }, { 0.2, 0.5, 1.0 }, false },
    MoveCase { "free move passes the neighbour, unsorted",
               [] (NoteStore& s, int id) { storeEdit (s).movePitchPointFree (id, 1, 0.7, 0.0); }, { 0.2, 0.7, 0.6 }, false },
    MoveCase { "free move stays within the note",
               [] (NoteStore& s, int id) { storeEdit (s).movePitchPointFree (id, 1, 1.7, 0.0); }, { 0.2, 1.0, 0.6 }, false },
    MoveCase { "lower bound wins between close neighbours",
               [] (NoteStore& s, int id) { storeEdit (s).setPitchPoints (id, { pt (0.5, 0), pt (0.5005, 0), pt (0.501, 0) });
                                           // With neighbours at 0.5 and 0.501 the allowed range is
                                           // empty: the upper bound 0.501 - 0.001 = 0.5 lies below
                                           // the lower bound 0.5 + 0.001 = 0.501, and the point
                                           // ends at the lower one.
                                           storeEdit (s).movePitchPoint (id, 1, 0.9, 0.0); }, { 0.5, 0.501, 0.501 }, false },
    MoveCase { "lane move clamps between neighbours and marks the lane",
               [] (NoteStore& s, int id) { storeEdit (s).movePanPoint (id, 1, 0.1, 3.0); }, { 0.2, 0.201, 0.6 }, true }));

TEST (NoteStoreEdits, PitchCurveOperations)
{
    OneNote f;
    storeEdit (f.store).addPitchPoint (f.id, 0.8, 3.0);
    storeEdit (f.store).addPitchPoint (f.id, -0.2, 1.0); // unclamped, sorted in
    expectTimes (f.note().pitchPoints, { -0.2, 0.8 });

    // setPitchPoints sorts the given list by time: (0.9, 1.0), (0.1, 2.0) is stored as times 0.1,
    // 0.9 with values 2.0, 1.0.
    storeEdit (f.store).setPitchPoints (f.id, { pt (0.9, 1.0), pt (0.1, 2.0) });
    expectTimes (f.note().pitchPoints, { 0.1, 0.9 });

    // Shifting adds the offset to every value and leaves the times alone: 2.0 - 2.0 = 0.0 and 1.0
    // - 2.0 = -1.0.
    storeEdit (f.store).shiftPitchPoints (f.id, -2.0);
    EXPECT_EQ (valuesOf (f.note().pitchPoints), (std::vector<double> { 0.0, -1.0 }));

    // The bool picks the handle: false writes the out handle (hox, hoy) and true writes the in
    // handle (hix, hiy), as the check below shows.
    storeEdit (f.store).setPointHandle (f.id, 0, false, 0.05, 1.5);
    storeEdit (f.store).setPointHandle (f.id, 0, true, -0.05, -1.5);
    storeEdit (f.store).setHandlesBroken (f.id, 0, true);
    const auto& p = f.note().pitchPoints[0];
    EXPECT_EQ ((std::vector<double> { p.hix, p.hiy, p.hox, p.hoy }), (std::vector<double> { -0.05, -1.5, 0.05, 1.5 }));
    EXPECT_TRUE (p.broken);

    // Clearing drops both handles and the broken flag, and none of these pitch-curve edits sets
    // prEd, slEd or paEd.
    storeEdit (f.store).clearPointHandles (f.id, 0);
    EXPECT_FALSE (f.note().pitchPoints[0].hasHandles());
    EXPECT_FALSE (f.note().pitchPoints[0].broken);
    EXPECT_FALSE (f.note().prEd || f.note().slEd || f.note().paEd);

    // Removing index 1 before index 0 keeps the second index valid.
    storeEdit (f.store).removePitchPoint (f.id, 1);
    storeEdit (f.store).removePitchPoint (f.id, 0);
    EXPECT_TRUE (f.note().pitchPoints.empty());
}

TEST (NoteStoreEdits, LaneOperationsClampValuesAndMarkTheLane)
{
    OneNote f;
    // The time is not clamped (1.3 stays), but the value is (1.7 becomes 1.0), and editing a lane
    // sets its flag, here prEd.
    storeEdit (f.store).addPressurePoint (f.id, 1.3, 1.7);
    EXPECT_TRUE (f.note().prEd);
    EXPECT_EQ (f.note().pressurePoints.back().t, 1.3);
    EXPECT_EQ (f.note().pressurePoints.back().v, 1.0);

    // Index 0 exists only because the store gave the note a default two-point slide lane; the
    // value -0.5 clamps to 0.0.
    storeEdit (f.store).moveSlidePoint (f.id, 0, 0.4, -0.5);
    EXPECT_TRUE (f.note().slEd);
    EXPECT_EQ (f.note().slidePoints[0].t, 0.4);
    EXPECT_EQ (f.note().slidePoints[0].v, 0.0);

    // Removing both default points leaves the lane empty; the store does not refill it here.
    storeEdit (f.store).removeSlidePoint (f.id, 1);
    storeEdit (f.store).removeSlidePoint (f.id, 0);
    EXPECT_TRUE (f.note().slidePoints.empty());

    // A whole lane set at once is sorted by time, so the values read -1.0, 2.0, and paEd is set as
    // for single-point edits.
    storeEdit (f.store).setPanPoints (f.id, { pt (0.7, 2.0), pt (0.3, -1.0) }); // values kept as given
    EXPECT_TRUE (f.note().paEd);
    EXPECT_EQ (valuesOf (f.note().panPoints), (std::vector<double> { -1.0, 2.0 }));
}

TEST (NoteStoreEdits, ResizeKeepsPointsAtTheirBeats)
{
    OneNote f ([] (NoteData& n)
    {
        n.lengthBeats = 2.0;
        n.pitchPoints = { pt (0.25, 0.0), pt (0.75, 1.0) };
        n.pitchPoints[0].hox = 0.1;
        n.pressurePoints = { pt (0.1, 0.2), pt (0.9, 0.3) };
        n.panPoints = { pt (0.25, 0.2), pt (0.75, 0.3) };
        n.paEd = true;
        PitchLfo lfo;
        lfo.t0 = 0.2;
        lfo.t1 = 0.8;
        lfo.GP = { pt (0.4, 1.0) };
        n.pitchLfos = { lfo };
    });

    // Halving the length doubles each fraction so the points stay at their beats: 0.25 of 2 beats
    // is beat 0.5, which is 0.5 of 1 beat, while 0.75 is beat 1.5, past the new end, and clamps to
    // 1.0. Handles scale the same way (0.1 to 0.2), the LFO's t0 0.2 and GP point 0.4 become 0.4
    // and 0.8, and t1 1.6 clamps to 1.0.
    storeEdit (f.store).resizeNote (f.id, 1.0);
    const auto& n = f.note();
    EXPECT_EQ (n.lengthBeats, 1.0);
    expectTimes (n.pitchPoints, { 0.5, 1.0 });
    EXPECT_DOUBLE_EQ (n.pitchPoints[0].hox, 0.2);
    expectTimes (n.pressurePoints, { 0.0, 1.0 }); // never edited: reset
    EXPECT_EQ (valuesOf (n.pressurePoints), (std::vector<double> { 1.0, 1.0 }));
    expectTimes (n.panPoints, { 0.5, 1.0 }); // edited: stretched
    EXPECT_DOUBLE_EQ (n.pitchLfos[0].t0, 0.4);
    EXPECT_DOUBLE_EQ (n.pitchLfos[0].t1, 1.0);
    EXPECT_DOUBLE_EQ (n.pitchLfos[0].GP[0].t, 0.8);

    // Lengths below 1/64 beat clamp to 1/64: 0.01 is raised, and a negative setLength leaves the
    // length at 1/64.
    storeEdit (f.store).resizeNote (f.id, 0.01);
    EXPECT_EQ (f.note().lengthBeats, 1.0 / 64.0);
    storeEdit (f.store).setLength (f.id, -1.0);
    EXPECT_EQ (f.note().lengthBeats, 1.0 / 64.0);
}

TEST (NoteStoreEdits, TrimmingKeepsPointsAtTheirBeats)
{
    OneNote f ([] (NoteData& n)
    {
        n.startBeat = 1.0;
        n.lengthBeats = 2.0;
        n.pitchPoints = { pt (0.5, 0.0), pt (1.0, 1.0) };
        n.slidePoints = { pt (0.25, 0.3), pt (0.75, 0.4) }; // never edited: still remapped
    });

    // Each time is mapped through its beat. Pitch point 0.5 is beat 1 + 0.5 * 2 = 2.0, which is
    // 0.0 of the new note starting at 2, and 1.0 is beat 3.0, giving 1.0. Slide point 0.25 is beat
    // 1.5, before the new start, and clamps to 0.0; 0.75 is beat 2.5, giving 0.5.
    storeEdit (f.store).setStartAndLength (f.id, 2.0, 1.0);
    EXPECT_EQ (f.note().startBeat, 2.0);
    EXPECT_EQ (f.note().lengthBeats, 1.0);
    expectTimes (f.note().pitchPoints, { 0.0, 1.0 });
    expectTimes (f.note().slidePoints, { 0.0, 0.5 });

    // A negative start clamps to 0 and a zero length to 1/64.
    storeEdit (f.store).setStartAndLength (f.id, -4.0, 0.0);
    EXPECT_EQ (f.note().startBeat, 0.0);
    EXPECT_EQ (f.note().lengthBeats, 1.0 / 64.0);

    // The note number clamps to 127 and the start to 0; moveNote leaves the length as it was.
    storeEdit (f.store).moveNote (f.id, 140, -2.0);
    EXPECT_EQ (f.note().noteNumber, 127);
    EXPECT_EQ (f.note().startBeat, 0.0);
    EXPECT_EQ (f.note().lengthBeats, 1.0 / 64.0);
}

struct BendCase
{
    const char* name;
    int noteNumber;
    std::vector<PitchPoint> curve;
    // Whether absorbStartBend is expected to return true and change the note.
    bool absorbed;
    // Note number after the call; in refused cases it equals the input.
    int expectedNote;
    // First pitch value after the call; unchecked when the curve is empty.
    double expectedFirstValue;
};

void PrintTo (const BendCase& c, std::ostream* os) { *os << c.name; }

class NoteStoreStartBend : public testing::TestWithParam<BendCase> {};

TEST_P (NoteStoreStartBend, MovesWholeSemitonesIntoTheNoteNumber)
{
    const auto& c = GetParam();
    OneNote f ([&] (NoteData& n)
    {
        n.noteNumber = c.noteNumber;
        n.pitchPoints = c.curve;
        // p0 and the GP point must move by the absorbed semitones; the SP point must not.
        PitchLfo lfo;
        lfo.p0 = 2.0;
        lfo.GP = { pt (0.5, 3.0) };
        lfo.SP = { pt (0.5, 0.7) };
        n.pitchLfos = { lfo };
    });

    EXPECT_EQ (storeEdit (f.store).absorbStartBend (f.id), c.absorbed);
    EXPECT_EQ (f.note().noteNumber, c.expectedNote);
    // With no curve there is no first point to read.
    if (! c.curve.empty())
    {
        EXPECT_DOUBLE_EQ (f.note().pitchPoints[0].v, c.expectedFirstValue);
    }

    // k is the number of semitones moved into the note number, and 0 in refused cases, so the same
    // checks prove a refusal leaves the LFO alone. For 60 with 2.4, k = 2: GP 3.0 becomes 1.0, p0
    // 2.0 becomes 0.0, and SP stays 0.7.
    const int k = c.expectedNote - c.noteNumber;
    EXPECT_DOUBLE_EQ (f.note().pitchLfos[0].GP[0].v, 3.0 - k);
    EXPECT_DOUBLE_EQ (f.note().pitchLfos[0].p0, 2.0 - k);
    EXPECT_DOUBLE_EQ (f.note().pitchLfos[0].SP[0].v, 0.7);
}

INSTANTIATE_TEST_SUITE_P (NoteStoreEdits, NoteStoreStartBend, testing::Values (
    BendCase { "rounds 2.4 down to 2", 60, { pt (0.0, 2.4), pt (1.0, 3.0) }, true, 62, 0.4 },
    BendCase { "a half goes away from zero", 60, { pt (0.0, -2.5) }, true, 57, 0.5 },
    BendCase { "refused above 127", 126, { pt (0.0, 3.0) }, false, 126, 3.0 },
    BendCase { "refused below 0", 1, { pt (0.0, -2.0) }, false, 1, -2.0 },
    BendCase { "a late first point reads 0 at the start", 60, { pt (0.001, 4.0) }, false, 60, 4.0 },
    BendCase { "no curve", 60, {}, false, 60, 0.0 }));

struct MergeCase
{
    const char* name;
    // May be unsorted, repeated or out of range.
    std::vector<int> indices;
    // Index of the merged point in the resulting curve, or -1 when the merge is refused and the
    // curve is left as it was.
    int expectedIndex;
    std::vector<double> expectedTimes;
};

void PrintTo (const MergeCase& c, std::ostream* os) { *os << c.name; }

class NoteStoreMerge : public testing::TestWithParam<MergeCase> {};

TEST_P (NoteStoreMerge, ReplacesPointsByTheirMean)
{
    const auto& c = GetParam();
    OneNote f ([] (NoteData& n)
    {
        // Each value equals its index, so every accepted merge here averages to value 2.0.
        n.pitchPoints = { pt (0.1, 0), pt (0.2, 1), pt (0.3, 2), pt (0.4, 3), pt (0.5, 4) };
    });

    // The chosen points are replaced by one point at their mean time and value: indices 1 and 3
    // give (0.2 + 0.4) / 2 = 0.3 and (1 + 3) / 2 = 2, placed after the existing point at 0.3, at
    // index 2.
    EXPECT_EQ (storeEdit (f.store).mergePitchPoints (f.id, c.indices), c.expectedIndex);
    expectTimes (f.note().pitchPoints, c.expectedTimes);
    if (c.expectedIndex >= 0)
    {
        EXPECT_DOUBLE_EQ (f.note().pitchPoints[(size_t) c.expectedIndex].v, 2.0);
    }
}

// Repeats are dropped before merging, so {3, 1, 3, 1} acts like {1, 3} and {2, 2} is one point.
// Fewer than two distinct indices, or any index outside 0..4, refuses the whole merge.
INSTANTIATE_TEST_SUITE_P (NoteStoreEdits, NoteStoreMerge, testing::Values (
    MergeCase { "indices 1 and 3", { 1, 3 }, 2, { 0.1, 0.3, 0.3, 0.5 } },
    MergeCase { "unsorted with repeats", { 3, 1, 3, 1 }, 2, { 0.1, 0.3, 0.3, 0.5 } },
    MergeCase { "all five", { 0, 1, 2, 3, 4 }, 0, { 0.3 } },
    MergeCase { "a single index", { 2 }, -1, { 0.1, 0.2, 0.3, 0.4, 0.5 } },
    MergeCase { "one index repeated", { 2, 2 }, -1, { 0.1, 0.2, 0.3, 0.4, 0.5 } },
    MergeCase { "index out of range", { 1, 5 }, -1, { 0.1, 0.2, 0.3, 0.4, 0.5 } },
    MergeCase { "negative index", { -1, 1 }, -1, { 0.1, 0.2, 0.3, 0.4, 0.5 } }));

TEST (NoteStoreEdits, ValueSettersClamp)
{
    OneNote f;
    // Velocity is kept in 1..127, so 0 and -5 become 1 and 300 becomes 127.
    const std::vector<std::pair<int, int>> velocities { { 0, 1 }, { -5, 1 }, { 64, 64 }, { 300, 127 } };
    for (auto [given, stored] : velocities)
    {
        storeEdit (f.store).setVelocity (f.id, given);
        EXPECT_EQ (f.note().velocity, stored) << given;
    }

    // Release velocity may be 0; its range is 0..127.
    const std::vector<std::pair<int, int>> releases { { -1, 0 }, { 0, 0 }, { 128, 127 } };
    for (auto [given, stored] : releases)
    {
        storeEdit (f.store).setReleaseVelocity (f.id, given);
        EXPECT_EQ (f.note().releaseVelocity, stored) << given;
    }

    storeEdit (f.store).setColours (f.id, 0xff000001, 0xff000002);
    // clearColours only drops hasColour; the colour values stay.
    storeEdit (f.store).clearColours (f.id);
    EXPECT_FALSE (f.note().hasColour);
    EXPECT_EQ (f.note().colB, 0xff000002u); // kept for the next time
    storeEdit (f.store).setPointColour (f.id, 0xff123456);
    EXPECT_TRUE (f.note().hasPointColour);
    storeEdit (f.store).clearPointColour (f.id);
    EXPECT_FALSE (f.note().hasPointColour);
    // The line width is stored as given, even when negative.
    storeEdit (f.store).setLineWidth (f.id, -7.5f);
    EXPECT_EQ (f.note().lineW, -7.5f);
    storeEdit (f.store).setGhosted (f.id, true);
    EXPECT_TRUE (f.note().ghosted);
}

TEST (NoteStoreEdits, LfoItemsReplaceOverlappingSpans)
{
    const auto pitchLfo = [] (double t0, double t1)
    {
        PitchLfo l;
        l.t0 = t0;
        l.t1 = t1;
        return l;
    };
    // Three spans: [0.5, 0.8], [0.4, 0.6] and [0.0, 0.2].
    OneNote f ([&] (NoteData& n) { n.pitchLfos = { pitchLfo (0.5, 0.8), pitchLfo (0.4, 0.6), pitchLfo (0.0, 0.2) }; });

    // The new span [0.2, 0.5] overlaps only [0.4, 0.6], which is removed; the others keep their
    // order, and the new LFO is appended after them.
    storeEdit (f.store).setPitchLfo (f.id, pitchLfo (0.2, 0.5));
    ASSERT_EQ (f.note().pitchLfos.size(), 3u); // touching spans survive
    EXPECT_EQ (f.note().pitchLfos[0].t0, 0.5);
    EXPECT_EQ (f.note().pitchLfos[1].t0, 0.0);
    EXPECT_EQ (f.note().pitchLfos[2].t0, 0.2);

    ExprLfo pan;
    pan.lane = Lane::pan;
    // A default ExprLfo is on Lane::pressure, as the check after removeExprLfo shows.
    ExprLfo pressure;
    storeEdit (f.store).setExprLfo (f.id, pan);
    storeEdit (f.store).setExprLfo (f.id, pressure); // another lane: both stay
    // One ExprLfo per lane: the second pressure LFO replaces the first instead of adding a third.
    storeEdit (f.store).setExprLfo (f.id, pressure);
    ASSERT_EQ (f.note().exprLfos.size(), 2u);
    // Removing index 0 drops the pan LFO, so the pressure one moves to index 0.
    storeEdit (f.store).removeExprLfo (f.id, 0);
    EXPECT_EQ (f.note().exprLfos[0].lane, Lane::pressure);
    storeEdit (f.store).removePitchLfo (f.id, 2);
    EXPECT_EQ (f.note().pitchLfos.size(), 2u);
}

TEST (NoteStoreEdits, BakingAPitchLfoMergesItsPoints)
{
    OneNote f ([] (NoteData& n)
    {
        // The points at 0.19995 and 0.90005 lie just outside the LFO's span [0.2, 0.9], and 0.5
        // lies inside it.
        n.pitchPoints = { pt (0.1, 0), pt (0.19995, 9), pt (0.5, 9), pt (0.90005, 9), pt (0.95, 1) };
        PitchLfo lfo;
        lfo.t0 = 0.2;
        lfo.t1 = 0.9;
        lfo.GP = { pt (0.6, 3), pt (0.3, 2) };
        // The second LFO is a default one with no GP points.
        n.pitchLfos = { lfo, PitchLfo() };
    });

    storeEdit (f.store).bakePitchLfo (f.id, 1); // no points: only removed
    EXPECT_EQ (f.note().pitchLfos.size(), 1u);
    EXPECT_EQ (f.note().pitchPoints.size(), 5u);

    // Baking removes the LFO and the pitch points in its span, including the two just outside its
    // ends, and adds the GP points in time order: 0.1 and 0.95 stay, and 0.3 and 0.6 come in.
    storeEdit (f.store).bakePitchLfo (f.id, 0);
    EXPECT_TRUE (f.note().pitchLfos.empty());
    expectTimes (f.note().pitchPoints, { 0.1, 0.3, 0.6, 0.95 });
}

TEST (NoteStoreEdits, RemovingAChopRestoresItsDefaults)
{
    OneNote f ([] (NoteData& n)
    {
        n.hasChop = true;
        n.chop.mode = 1;
        n.chop.gap = 0.4;
        n.chop.curve = false;
        n.chop.CSlice = { 0.0, 1.0 };
        n.chop.CRG = { { 0.0, 0.5 } };
        n.chop.CVP = { pt (0.0, 1.0) };
        n.chop.rlen = 8.0;
    });

    // Removing the chop clears hasChop and puts every chop setting back to the value a new note
    // has, which the checks below list.
    storeEdit (f.store).removeChop (f.id);
    const auto& c = f.note().chop;
    EXPECT_FALSE (f.note().hasChop);
    EXPECT_EQ (c.mode, 0);
    EXPECT_EQ (c.slices, 4);
    EXPECT_EQ (c.gap, 0.1);
    EXPECT_TRUE (c.curve);
    EXPECT_TRUE (c.CSlice.empty() && c.CRG.empty() && c.CVP.empty() && c.CGP.empty() && c.CSP.empty());
    EXPECT_EQ (c.rlen, 4.0);
    EXPECT_EQ (c.rrate, 1.0);
}
