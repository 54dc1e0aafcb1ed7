/*
 * Checks reverseNotes and invertNotes. reverseNotes mirrors a group of notes in time across the
 * group's span, and invertNotes mirrors them in pitch across the group's range. Both carry along
 * each note's curves, pitch and expression LFO items, and chop slices. Reversal is checked by
 * exact points and also by rendering a reversed pitch LFO again with renderLfoPoints and comparing
 * the result with the mirrored points. expectPoint compares all six members of a point, so handle
 * changes are checked as well as positions.
 */
#include <gtest/gtest.h>

#include "engine/CurveEvaluation.h"
#include "engine/NoteMirror.h"
#include "generators/LfoRenderer.h"

namespace
{
NoteData note (int pitch, double start, double length, std::vector<PitchPoint> points = {})
{
    NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    n.pitchPoints = std::move (points);
    return n;
}

// Unlike the value-only comparisons in the other test files, this one also checks the four handle
// members, to 1e-12.
void expectPoint (const PitchPoint& p, PitchPoint expected)
{
    EXPECT_NEAR (p.t, expected.t, 1e-12);
    EXPECT_NEAR (p.v, expected.v, 1e-12);
    EXPECT_NEAR (p.hix, expected.hix, 1e-12);
    EXPECT_NEAR (p.hiy, expected.hiy, 1e-12);
    EXPECT_NEAR (p.hox, expected.hox, 1e-12);
    EXPECT_NEAR (p.hoy, expected.hoy, 1e-12);
}
} // namespace

TEST (NoteMirror, ReverseMirrorsStartsInsideTheGroupsSpan)
{
    struct Case { std::vector<std::pair<double, double>> spans; std::vector<double> starts; };
    // Each start becomes groupStart + groupEnd - (start + length). In the first case the group
    // spans 0..4, so 4 - 1 = 3 and 4 - 4 = 0. In the third case it spans 1..4, so 5 - 2 = 3 and 5
    // - 4 = 1.
    const Case cases[] = {
        { { { 0, 1 }, { 2, 2 } }, { 3, 0 } },          // 0..1 and 2..4
        { { { 5, 2 } }, { 5 } },                        // one note keeps its start
        { { { 1, 1 }, { 1, 3 } }, { 3, 1 } },          // same start, different lengths
    };
    for (const auto& c : cases)
    {
        std::vector<NoteData> group;
        for (const auto& [start, length] : c.spans)
            group.push_back (note (60, start, length));
        reverseNotes (group);
        for (size_t i = 0; i < group.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (group[i].startBeat, c.starts[i]);
            EXPECT_DOUBLE_EQ (group[i].lengthBeats, c.spans[i].second);
        }
    }
}

TEST (NoteMirror, ReverseSwapsHandlesAndSortsEveryCurve)
{
    // Inside the note, t becomes 1 - t, so 0.2 → 0.8 and 0.9 → 0.1. The points are then re-sorted.
    // The in and out handles swap with their x negated: in (-0.05, 1) and out (0.1, -2) become in
    // (-0.1, -2) and out (0.05, 1).
    auto n = note (60, 0, 1, { { 0.2, 3, -0.05, 1, 0.1, -2 }, { 0.9, 1 } });
    n.pressurePoints = { { 0.0, 1.0 }, { 1.0, 0.2 } };
    std::vector<NoteData> group { n };
    reverseNotes (group);

    ASSERT_EQ (group[0].pitchPoints.size(), 2u);
    expectPoint (group[0].pitchPoints[0], { 0.1, 1 });
    expectPoint (group[0].pitchPoints[1], { 0.8, 3, -0.1, -2, 0.05, 1 });
    expectPoint (group[0].pressurePoints[0], { 0.0, 0.2 });
    expectPoint (group[0].pressurePoints[1], { 1.0, 1.0 });

    // A second reversal restores the first point exactly, handles included.
    reverseNotes (group);
    expectPoint (group[0].pitchPoints[0], { 0.2, 3, -0.05, 1, 0.1, -2 });
}

TEST (NoteMirror, ReverseCarriesThePitchLfoAndTheChopSlices)
{
    // The note alone makes up the group, so times mirror as 1 - t within it.
    auto n = note (60, 0, 2, { { 0, 0 }, { 1, 0 } });
    PitchLfo lfo;
    lfo.t0 = 0.1;
    lfo.t1 = 0.4;
    lfo.p0 = 1.0;
    lfo.p1 = 2.0;
    lfo.GP = { { 0.1, 1 }, { 0.25, 3 }, { 0.4, 2 } };
    lfo.SP = { { 0, 0 }, { 0.3, 1, -0.1, 0, 0.05, 0.5 }, { 1, 0 } };
    lfo.DP = { { 0, 0.2 }, { 1, 1 } };
    lfo.EP = { { 0, 0.5 }, { 1, 1.5 } };
    n.pitchLfos = { lfo };
    n.hasChop = true;
    n.chop.CSlice = { 0.0, 0.3, 1.0 };
    n.chop.CRG = { { 0.0, 0.2 }, { 0.5, 0.6 } };
    std::vector<NoteData> group { n };
    reverseNotes (group);

    const auto& r = group[0].pitchLfos[0];
    // The span 0.1..0.4 mirrors to 1 - 0.4 = 0.6 through 1 - 0.1 = 0.9, and p0 and p1 swap.
    EXPECT_NEAR (r.t0, 0.6, 1e-12);
    EXPECT_NEAR (r.t1, 0.9, 1e-12);
    EXPECT_DOUBLE_EQ (r.p0, 2.0);
    EXPECT_DOUBLE_EQ (r.p1, 1.0);
    ASSERT_EQ (r.GP.size(), 3u);
    // The GP points mirror the same way and are re-sorted, so the old last point (0.4, 2) comes
    // first at 0.6.
    EXPECT_NEAR (r.GP[0].t, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ (r.GP[0].v, 2);
    EXPECT_NEAR (r.GP[2].t, 0.9, 1e-12);
    EXPECT_DOUBLE_EQ (r.GP[2].v, 1);
    // The curves that render it again run backwards over the span too.
    ASSERT_EQ (r.SP.size(), 3u);
    // The SP point at 0.3 moves to 0.7 with its handles swapped and their x negated. In DP and EP
    // the values simply change ends.
    expectPoint (r.SP[1], { 0.7, 1, -0.05, 0.5, 0.1, 0 });
    expectPoint (r.DP[0], { 0, 1 });
    expectPoint (r.DP[1], { 1, 0.2 });
    expectPoint (r.EP[0], { 0, 1.5 });
    expectPoint (r.EP[1], { 1, 0.5 });
    const auto& slices = group[0].chop.CSlice;
    ASSERT_EQ (slices.size(), 3u);
    // In CSlice, 0.3 becomes 0.7. In CRG, the range 0..0.2 becomes 0.8..1.0 and 0.5..0.6 becomes
    // 0.4..0.5. After sorting, the first range starts at 0.4 and the second ends at 1.0.
    EXPECT_NEAR (slices[1], 0.7, 1e-12);
    EXPECT_NEAR (group[0].chop.CRG[0].s, 0.4, 1e-12);
    EXPECT_NEAR (group[0].chop.CRG[1].e, 1.0, 1e-12);
}

// A reversed LFO rendered again (as every later edit of the note does) is
// the reversed one, not the original restarted from its first phase: for
// whole and fractional cycle counts, at a steady speed and over speed curves,
// and reversing twice gives the original back.
TEST (NoteMirror, AReversedPitchLfoRendersAgainAsTheMirroredShape)
{
    // One sine-like cycle over a rising pitch curve; its ends carry the same
    // handles, as the point where two cycles join takes the last one's.
    const std::vector<PitchPoint> sine { { 0, 0, -0.08, -0.5, 0.08, 0.5 }, { 0.25, 1, -0.08, 0, 0.08, 0 },
                                         { 0.5, 0, -0.08, 0.5, 0.08, -0.5 }, { 0.75, -1, -0.08, 0, 0.08, 0 },
                                         { 1, 0, -0.08, -0.5, 0.08, 0.5 } };
    struct Case
    {
        double cycles;
        std::vector<PitchPoint> speed;
        const char* name;
    };
    const Case cases[] = {
        { 2.0, {}, "2 cycles" },
        { 2.5, {}, "2.5 cycles" },
        { 3.3, {}, "3.3 cycles" },
        { 1.7, {}, "1.7 cycles" },
        { 4.0, { { 0, 0.2 }, { 1, 1.0 } }, "4 cycles, speed 0.2 to 1.0" },
        { 2.5, { { 0, 0.2 }, { 1, 1.0 } }, "2.5 cycles, speed 0.2 to 1.0" },
        { 3.3, { { 0, 1.0 }, { 1, 0.3 } }, "3.3 cycles, speed 1.0 to 0.3" },
    };
    for (const auto& c : cases)
    {
        // The 4-beat note's pitch rises from 0 to 1. p0 and p1 are read from that curve at t0 and
        // t1, so the item begins and ends on the note's pitch.
        auto n = note (60, 0, 4, { { 0, 0 }, { 1, 1 } });
        PitchLfo lfo;
        lfo.t0 = 0.1;
        lfo.t1 = 0.8;
        lfo.p0 = evaluatePitchCurve (n.pitchPoints, lfo.t0);
        lfo.p1 = evaluatePitchCurve (n.pitchPoints, lfo.t1);
        lfo.cy = c.cycles;
        lfo.dp = 2.0;
        lfo.SP = sine;
        lfo.EP = c.speed;
        const auto renderOver = [] (const NoteData& on, const PitchLfo& item)
        { return renderLfoPoints (item, [curve = on.pitchPoints] (double t) { return evaluatePitchCurve (curve, t); }); };
        lfo.GP = renderOver (n, lfo);
        // More than four rendered points ensures the render produced a real shape before it is
        // compared.
        ASSERT_GT (lfo.GP.size(), 4u) << c.name;
        n.pitchLfos = { lfo };

        std::vector<NoteData> group { n };
        reverseNotes (group);
        const auto reversed = group[0].pitchLfos[0];
        const auto again = renderOver (group[0], reversed);
        ASSERT_FALSE (again.empty()) << c.name;
        double worst = 0.0;
        // The check samples the reversed span (0.2..0.9 here) every 0.0025 and keeps the largest
        // gap between the new render and the mirrored GP.
        for (double t = reversed.t0; t <= reversed.t1; t += 0.0025)
            worst = std::max (worst, std::abs (evaluatePitchCurve (again, t) - evaluatePitchCurve (reversed.GP, t)));
        EXPECT_LT (worst, 0.02) << c.name << ": semitones off the reversed shape";

        reverseNotes (group);
        // Reversing twice must bring startPhase back to 0 within 1e-9, for whole and fractional
        // cycle counts and for every speed curve.
        EXPECT_NEAR (group[0].pitchLfos[0].startPhase, 0.0, 1e-9) << c.name << ": reversed twice";
    }
}

TEST (NoteMirror, ReverseCarriesExpressionLfosWithTheirLaneAnchors)
{
    auto n = note (60, 0, 2);
    // Anchor indices 1 and 2 name the slide points at t 0.2 and 0.6, the ends of the span.
    n.slidePoints = { { 0, 0.5 }, { 0.2, 0.5 }, { 0.6, 0.8 }, { 1, 0.5 } };
    ExprLfo lfo;
    lfo.lane = Lane::slide;
    lfo.t0 = 0.2;
    lfo.t1 = 0.6;
    lfo.v0 = 0.5;
    lfo.v1 = 0.8;
    lfo.ai0 = 1;
    lfo.ai1 = 2;
    lfo.ESP = { { 0, 0 }, { 0.25, 1 }, { 1, 0 } };
    lfo.EDP = { { 0, 0 }, { 1, 1 } };
    lfo.EEP = { { 0, 1 }, { 1, 2 } };
    lfo.EAP = { { 0.2, 0.5 }, { 0.3, 0.9 }, { 0.6, 0.8 } };
    ExprLfo unanchored = lfo;
    unanchored.lane = Lane::pan;
    unanchored.ai0 = unanchored.ai1 = -1;
    n.exprLfos = { lfo, unanchored };
    std::vector<NoteData> group { n };
    reverseNotes (group);

    const auto& r = group[0].exprLfos[0];
    EXPECT_NEAR (r.t0, 0.4, 1e-12);
    EXPECT_NEAR (r.t1, 0.8, 1e-12);
    EXPECT_DOUBLE_EQ (r.v0, 0.8);
    // The span 0.2..0.6 mirrors to 0.4..0.8, and v0 and v1 swap. The slide points mirror to 1,
    // 0.8, 0.4 and 0, which re-sort to 0, 0.4, 0.8 and 1. Indices 1 and 2 then sit at 0.4 and 0.8,
    // so the anchors keep their numbers.
    EXPECT_DOUBLE_EQ (r.v1, 0.5);
    // The anchors still name the points at the span's ends.
    EXPECT_EQ (r.ai0, 1);
    EXPECT_EQ (r.ai1, 2);
    EXPECT_NEAR (group[0].slidePoints[(size_t) r.ai0].t, r.t0, 1e-12);
    EXPECT_NEAR (group[0].slidePoints[(size_t) r.ai1].t, r.t1, 1e-12);
    // ESP's 0.25 becomes 0.75, and EDP and EEP swap their end values. EAP holds times on the note,
    // so 0.6 → 0.4, 0.3 → 0.7 and 0.2 → 0.8, sorted in that order.
    expectPoint (r.ESP[1], { 0.75, 1 });
    expectPoint (r.EDP[0], { 0, 1 });
    expectPoint (r.EEP[0], { 0, 2 });
    expectPoint (r.EAP[0], { 0.4, 0.8 });
    expectPoint (r.EAP[1], { 0.7, 0.9 });
    EXPECT_EQ (group[0].exprLfos[1].ai0, -1) << "no anchor stays no anchor";
    EXPECT_EQ (group[0].exprLfos[1].ai1, -1);
}

TEST (NoteMirror, InvertMirrorsNoteNumbersInsideTheirRange)
{
    struct Case { std::vector<int> pitches; std::vector<int> expected; };
    // Each number p becomes low + high - p. With the range 60..67, 64 → 63. A single note mirrors
    // onto itself.
    const Case cases[] = {
        { { 60, 67 }, { 67, 60 } },
        { { 60, 64, 67 }, { 67, 63, 60 } },
        { { 72 }, { 72 } },
    };
    for (const auto& c : cases)
    {
        std::vector<NoteData> group;
        for (auto p : c.pitches)
            group.push_back (note (p, 0, 1));
        invertNotes (group);
        for (size_t i = 0; i < group.size(); ++i)
            EXPECT_EQ (group[i].noteNumber, c.expected[i]);
    }
}

TEST (NoteMirror, InvertNegatesPitchCurvesAndLfosButNotLanes)
{
    auto n = note (60, 0, 1, { { 0.2, 3, -0.05, 1, 0.1, -2 } });
    n.pressurePoints = { { 0.0, 0.7 } };
    PitchLfo lfo;
    lfo.p0 = 1.5;
    lfo.GP = { { 0.5, 2.5, 0, 0.5, 0, -0.5 } };
    lfo.SP = { { 0.25, 1, -0.1, 0.3, 0.1, -0.3 } };
    lfo.DP = { { 0, 0.4 } };
    lfo.EP = { { 0, 1.5 } };
    n.pitchLfos = { lfo };
    ExprLfo lane;
    lane.ESP = { { 0.25, 1 } };
    n.exprLfos = { lane };
    std::vector<NoteData> group { n };
    invertNotes (group);

    // A single note keeps its number, 60.
    EXPECT_EQ (group[0].noteNumber, 60);
    // Pitch values and handle y are negated, while t and handle x stay.
    expectPoint (group[0].pitchPoints[0], { 0.2, -3, -0.05, -1, 0.1, 2 });
    EXPECT_DOUBLE_EQ (group[0].pressurePoints[0].v, 0.7);
    EXPECT_DOUBLE_EQ (group[0].pitchLfos[0].p0, -1.5);
    expectPoint (group[0].pitchLfos[0].GP[0], { 0.5, -2.5, 0, -0.5, 0, 0.5 });
    // The shape swings the other way; depth and speed stay sizes and rates.
    expectPoint (group[0].pitchLfos[0].SP[0], { 0.25, -1, -0.1, -0.3, 0.1, 0.3 });
    EXPECT_DOUBLE_EQ (group[0].pitchLfos[0].DP[0].v, 0.4);
    EXPECT_DOUBLE_EQ (group[0].pitchLfos[0].EP[0].v, 1.5);
    // Lane curves and expression LFO items are left as they were.
    EXPECT_DOUBLE_EQ (group[0].exprLfos[0].ESP[0].v, 1.0);
}
