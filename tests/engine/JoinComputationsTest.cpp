/*
 * Checks the pure helpers in JoinComputations with fixed numbers. transitionLengthAt gives either
 * a fixed transition length or, with randomize on, a value in [randomMin, randomMax] picked from
 * the seed and position. toMergedNoteTime maps an absolute time into a merged note's 0-to-1 span.
 * hasPitchPointNear looks for pitch-point events strictly within a distance, and
 * currentPitchOffset gives the pitch of the last-started sounding note relative to a base.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/JoinComputations.h"

namespace
{
JoinSettings randomRange (double lo, double hi, std::uint32_t seed)
{
    JoinSettings s;
    s.randomize = true;
    s.randomMin = lo;
    s.randomMax = hi;
    s.seed = seed;
    return s;
}

NoteData noteAt (int noteNumber)
{
    NoteData n;
    n.noteNumber = noteNumber;
    return n;
}
} // namespace

TEST (JoinComputations, TransitionLengths)
{
    JoinSettings fixed;
    fixed.transitionLength = 0.125;
    fixed.randomMin = 3.0; // not read while randomize is off
    struct Case
    {
        const char* name;
        JoinSettings settings;
        std::uint32_t k;
        double expected;
    };
    // With randomize on, a hash of seed and position places the length between randomMin and
    // randomMax; a hash of 0 gives the minimum exactly, and a range of zero width has only one
    // value to give.
    const std::vector<Case> cases {
        { "fixed length at any position", fixed, 7, 0.125 },
        { "seed 0 at position 0 hashes to 0: the minimum", randomRange (0.25, 2.0, 0), 0, 0.25 },
        { "seed 42, position 1 (hash 44495)", randomRange (0.25, 2.25, 42), 1, 1.6079003585870146 },
        { "seed 42, position 0 (hash 51957)", randomRange (0.01, 1.0, 42), 0, 0.7948848706797894 },
        { "an empty range gives its one value", randomRange (0.25, 0.25, 42), 3, 0.25 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (transitionLengthAt (c.k, c.settings), c.expected, 1e-12) << c.name;

    // The same seed and position give the same length; another seed another.
    EXPECT_EQ (transitionLengthAt (5, randomRange (0.01, 4.0, 9)), transitionLengthAt (5, randomRange (0.01, 4.0, 9)));
    // Changing the seed by one must change the length, so the seed really feeds the hash.
    EXPECT_NE (transitionLengthAt (5, randomRange (0.01, 4.0, 9)), transitionLengthAt (5, randomRange (0.01, 4.0, 10)));
}

TEST (JoinComputations, MergedNoteTimesAndNearbyPoints)
{
    // The result is (time − start) / length, so (3 − 2) / 4 = 0.25. A time before the start goes
    // negative (−0.25), and the end maps to 1, with no clamping either way.
    EXPECT_DOUBLE_EQ (toMergedNoteTime (3.0, 2.0, 4.0), 0.25);
    EXPECT_DOUBLE_EQ (toMergedNoteTime (1.0, 2.0, 4.0), -0.25);
    EXPECT_DOUBLE_EQ (toMergedNoteTime (6.0, 2.0, 4.0), 1.0);

    // The first field is the event time in the checks below: a pitch point at 1.0, an end at 3.0
    // and a start at 5.0.
    const std::vector<MergeEvent> events { { 1.0, 0.0, MergeEvent::pitchPoint, 0, 0 },
                                           { 3.0, 2.0, MergeEvent::end, 0, -1 },
                                           { 5.0, 2.0, MergeEvent::start, 1, -1 } };
    // |1.49 − 1.0| = 0.49, which is under 0.5.
    EXPECT_TRUE (hasPitchPointNear (events, 1.49, 0.5));
    EXPECT_FALSE (hasPitchPointNear (events, 1.5, 0.5)) << "strictly closer";
    // 0.4 before the point also counts, so the distance works in both directions.
    EXPECT_TRUE (hasPitchPointNear (events, 0.6, 0.5));
    EXPECT_FALSE (hasPitchPointNear (events, 3.0, 0.5)) << "ends and starts are no pitch points";
    EXPECT_FALSE (hasPitchPointNear (events, 5.0, 0.5));
    // No events, no match, however wide the window.
    EXPECT_FALSE (hasPitchPointNear ({}, 1.0, 10.0));
}

TEST (JoinComputations, PitchOfTheLatestSoundingNote)
{
    const std::vector<NoteData> notes { noteAt (60), noteAt (64), noteAt (67) };
    // The last listed index decides: notes[2] is 67, and 67 − 60 = 7.
    EXPECT_DOUBLE_EQ (currentPitchOffset (notes, { 0, 2 }, 60), 7.0);
    EXPECT_DOUBLE_EQ (currentPitchOffset (notes, { 2, 0 }, 60), 0.0) << "the one started last wins, not the highest";
    // 64 − 67 = −3, so a note below the base gives a negative offset.
    EXPECT_DOUBLE_EQ (currentPitchOffset (notes, { 1 }, 67), -3.0);
    // With no sounding note the offset is 0.
    EXPECT_DOUBLE_EQ (currentPitchOffset (notes, {}, 60), 0.0);
}
