/*
 * Checks mergeNotes, which folds several notes into one MergedNote spanning all of them, with a
 * pitch curve in semitones relative to its note number. Also checks joinNotesEndToStart, which
 * joins a left note to a right one through a point in the gap between them, and
 * joinTransitionHash, which drives the random transition lengths. Results are compared point by
 * point on t and v through expectCurve. JoinSettings stays at its defaults unless a test sets
 * randomize or seed.
 */
#include <gtest/gtest.h>

#include "engine/NoteMerge.h"

namespace
{
// The optional curve is moved into the note. An omitted curve leaves pitchPoints empty.
NoteData note (int pitch, double start, double length, std::vector<PitchPoint> points = {})
{
    NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = std::move (points);
    return n;
}

void expectCurve (const std::vector<PitchPoint>& points, const std::vector<std::pair<double, double>>& expected)
{
    // ASSERT stops the helper on a size mismatch before the loop can index past either vector.
    // Handles are not compared, only t and v.
    ASSERT_EQ (points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR (points[i].t, expected[i].first, 1e-9) << "point " << i;
        EXPECT_NEAR (points[i].v, expected[i].second, 1e-9) << "point " << i;
    }
}
} // namespace

TEST (NoteMerge, MergesSketchesIntoOneCurve)
{
    struct Case
    {
        const char* name;
        std::vector<NoteData> notes;
        std::vector<std::pair<double, double>> curve;
    };
    // First case traced: the notes cover 0..1 and 1..2, so the merged span is 2 beats and the
    // second note starts at t 0.5. Its pitch of 64 shows as +4, reached at 0.5 after holding 0 up
    // to 0.25. In the second case, 67 over beats 0.5..1 maps to t 0.25..0.5. In the third, the
    // second note's own points (0, 0) and (0.5, 2) land at t 0.5 and 0.75 with 4 added, giving 4
    // and 6.
    const Case cases[] = {
        { "one after the other", { note (60, 0, 1), note (64, 1, 1) }, { { 0, 0 }, { 0.25, 0 }, { 0.5, 4 }, { 1, 4 } } },
        { "one inside the other", { note (60, 0, 2), note (67, 0.5, 0.5) },
          { { 0, 0 }, { 0.25, 7 }, { 0.5, 0 }, { 1, 0 } } },
        // The second note's own first point carries its pitch: no made point at its start.
        { "own curve at the start", { note (60, 0, 1), note (64, 1, 1, { { 0, 0 }, { 0.5, 2 } }) },
          { { 0, 0 }, { 0.25, 0 }, { 0.5, 4 }, { 0.75, 6 }, { 1, 6 } } },
    };
    for (const auto& c : cases)
    {
        MergedNote merged;
        // The empty braces pass default JoinSettings.
        ASSERT_TRUE (mergeNotes (c.notes, {}, merged)) << c.name;
        EXPECT_EQ (merged.noteNumber, 60) << c.name;
        EXPECT_DOUBLE_EQ (merged.startBeat, 0) << c.name;
        EXPECT_DOUBLE_EQ (merged.lengthBeats, 2) << c.name;
        // SCOPED_TRACE adds the case name to any failure reported inside expectCurve.
        SCOPED_TRACE (c.name);
        expectCurve (merged.pitchPoints, c.curve);
    }
}

TEST (NoteMerge, RefusesFewerThanTwoNotesAndAnEmptySpan)
{
    MergedNote merged;
    // The first call has a single note. The second has two notes of length 0 at beat 1, so the
    // span is empty.
    EXPECT_FALSE (mergeNotes ({ note (60, 0, 1) }, {}, merged));
    EXPECT_FALSE (mergeNotes ({ note (60, 1, 0), note (62, 1, 0) }, {}, merged));
    // A refused merge leaves merged's pitch curve as it was, empty.
    EXPECT_TRUE (merged.pitchPoints.empty());
}

TEST (NoteMerge, HashWrapsIn32BitsAndGivesTheKnownValues)
{
    // These values are fixed for seed 42 and k from 0 to 3. They are the hash values the random
    // transitions read.
    const std::uint32_t expected[] = { 51957, 44495, 52386, 41328 };
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ (joinTransitionHash (k, 42), expected[k]) << k;
    // Even with both inputs at their maximum, the result stays within 16 bits. This matches the
    // 65535 divisor in the random test below.
    EXPECT_LE (joinTransitionHash (0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFu);
}

TEST (NoteMerge, RandomTransitionsFollowTheSeed)
{
    JoinSettings random;
    random.randomize = true;
    const std::vector<NoteData> notes { note (60, 0, 1), note (64, 1, 1) };
    MergedNote a, b, c;
    ASSERT_TRUE (mergeNotes (notes, random, a));
    ASSERT_TRUE (mergeNotes (notes, random, b));
    // The same notes and settings must give the same result on a repeated call.
    EXPECT_EQ (a.pitchPoints.size(), b.pitchPoints.size());
    // The second note's start is event 1: 0.01 + 0.99 x 44495 / 65535.
    const auto length = 0.01 + 0.99 * 44495.0 / 65535.0;
    ASSERT_GE (a.pitchPoints.size(), 2u);
    // Worked value: 44495 / 65535 ≈ 0.67896, times 0.99 ≈ 0.67217, plus 0.01 gives a length of ≈
    // 0.68217. (1 - 0.68217) / 2 ≈ 0.15892 is then the time of the point after the first.
    EXPECT_NEAR (a.pitchPoints[1].t, (1.0 - length) / 2.0, 1e-9);
    EXPECT_NEAR (a.pitchPoints[1].t, 0.15892, 1e-5);

    random.seed = 7;
    ASSERT_TRUE (mergeNotes (notes, random, c));
    EXPECT_NE (c.pitchPoints[1].t, a.pitchPoints[1].t);
    const auto held = 1.0 - 2.0 * c.pitchPoints[1].t;
    // Because the hash is at most 65535, 0.01 + 0.99 × hash / 65535 lies in [0.01, 1]. So the held
    // length read back from the point must lie in that range for any seed.
    EXPECT_GE (held, 0.01 - 1e-9);
    EXPECT_LE (held, 1.0 + 1e-9);
}

// Starts and ends that chain under 0.001 apart are no equivalence; sorting
// must still be sound (a comparator on them alone is not) and put each
// near-equal run's starts before its ends.
TEST (NoteMerge, NearEqualTimesChainWithoutBreakingTheSort)
{
    std::vector<NoteData> notes;
    // This builds 200 notes starting 0.0004 apart, with lengths cycling through 0.0004, 0.0007 and
    // 0.001 and pitches through 60 to 64, so starts and ends fall in long near-equal chains.
    for (int i = 0; i < 200; ++i)
        notes.push_back (note (60 + (i % 5), i * 0.0004, 0.0004 + (i % 3) * 0.0003));
    MergedNote merged;
    ASSERT_TRUE (mergeNotes (notes, {}, merged));
    // Point times must never go backwards, and the curve must still end at t 1.
    for (size_t i = 1; i < merged.pitchPoints.size(); ++i)
        EXPECT_LE (merged.pitchPoints[i - 1].t, merged.pitchPoints[i].t);
    EXPECT_DOUBLE_EQ (merged.pitchPoints.back().t, 1.0);
}

TEST (NoteMerge, ThinningKeepsOwnPointsOverMadeOnes)
{
    // Both start at 0: the made start point of the first gives way to the
    // second's own first point; its two own points 0.0002 apart both stay.
    const auto inner = note (64, 0, 1, { { 0, 0 }, { 0.0004, 1 } });
    MergedNote merged;
    ASSERT_TRUE (mergeNotes ({ note (60, 0, 2), inner }, {}, merged));
    // The inner note covers beats 0..1 of a 2-beat span, so its point at 0.0004 lands at t 0.0002.
    // Its pitch of 64 adds 4 to each of its values, so 0 → 4 and 1 → 5.
    expectCurve (merged.pitchPoints, { { 0, 4 }, { 0.0002, 5 }, { 0.25, 5 }, { 0.5, 0 }, { 1, 0 } });
}

TEST (NoteMerge, JoinsEndToStartThroughAMiddlePoint)
{
    const auto left = note (60, 0, 1, { { 0, 0 }, { 0.5, 1 }, { 1, 2 } });
    // The left note covers beats 0..1 and the right covers 2..4, so the joined note spans 4 beats.
    // The right note's values are raised by 2, the step from 60 to 62.
    const auto right = note (62, 2, 2, { { 0, 1 }, { 1, 0 } });
    MergedNote joined;
    double middle = -1;
    ASSERT_TRUE (joinNotesEndToStart (left, right, joined, middle));
    EXPECT_EQ (joined.noteNumber, 60);
    EXPECT_DOUBLE_EQ (joined.startBeat, 0);
    EXPECT_DOUBLE_EQ (joined.lengthBeats, 4);
    EXPECT_DOUBLE_EQ (middle, 1.5 / 4);
    // Worked curve: the left point at 0.5 lands at t 0.125. The left's end value 2 and the right's
    // start value 1 + 2 = 3 give way to one point at the gap's midpoint, beat 1.5 or t 0.375,
    // carrying their mean of 2.5. The right's end point lands at t 1 with 0 + 2 = 2.
    expectCurve (joined.pitchPoints, { { 0, 0 }, { 0.125, 1 }, { 0.375, 2.5 }, { 1, 2 } });

    // The right note lying wholly before the left: no positive span.
    EXPECT_FALSE (joinNotesEndToStart (note (60, 5, 1, { { 1, 0 } }), note (62, 0, 1, { { 0, 0 } }), joined, middle));
}
