#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <pthread.h>

#include "generators/CurveSimplification.h"

namespace
{
struct RdpCase
{
    const char* name;
    std::vector<CurveSample> samples;
    double tolerance;
    std::vector<int> expected;
};

void PrintTo (const RdpCase& c, std::ostream* os) { *os << c.name; }

class RdpCases : public testing::TestWithParam<RdpCase> {};

// The marking written as the plain recursion, as a reference for the result.
void referenceMark (const std::vector<CurveSample>& s, int f, int l, double e, std::vector<bool>& kept)
{
    while (l - f >= 2)
    {
        const auto a = s[(size_t) f];
        const auto b = s[(size_t) l];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        int m = f;
        double dmax = 0.0;
        for (int i = f + 1; i < l; ++i)
        {
            const auto p = s[(size_t) i];
            double ex = p.x - a.x, ey = p.y - a.y;
            if (l2 >= 1e-12)
            {
                const double u = std::clamp ((ex * dx + ey * dy) / l2, 0.0, 1.0);
                ex = p.x - (a.x + u * dx);
                ey = p.y - (a.y + u * dy);
            }
            const double d = std::sqrt (ex * ex + ey * ey);
            if (d > dmax)
            {
                dmax = d;
                m = i;
            }
        }
        if (! (dmax > e))
            return;
        kept[(size_t) m] = true;
        referenceMark (s, f, m, e, kept);
        f = m;
    }
}

PitchPoint pt (double t, double v, double hix = 0.0, double hiy = 0.0, double hox = 0.0, double hoy = 0.0)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    p.hix = hix;
    p.hiy = hiy;
    p.hox = hox;
    p.hoy = hoy;
    return p;
}
} // namespace

TEST_P (RdpCases, KeepTheExpectedSamples)
{
    const auto& c = GetParam();
    EXPECT_EQ (rdpKeptIndices (c.samples, c.tolerance), c.expected);
    EXPECT_EQ (rdpKeptCount (c.samples, c.tolerance), (int) c.expected.size());
}

INSTANTIATE_TEST_SUITE_P (CurveSimplification, RdpCases, testing::Values (
    RdpCase { "OneSample", { { 0, 0 } }, 0.1, { 0 } },
    RdpCase { "TwoSamples", { { 0, 0 }, { 1, 5 } }, 0.1, { 0, 1 } },
    RdpCase { "Collinear", { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }, 0.0, { 0, 3 } },
    RdpCase { "Peak", { { 0, 0 }, { 1, 0.1 }, { 2, 3 }, { 3, 0.1 }, { 4, 0 } }, 1.0, { 0, 2, 4 } },
    RdpCase { "AtToleranceIsDropped", { { 0, 0 }, { 1, 1 }, { 2, 0 } }, 1.0, { 0, 2 } },
    RdpCase { "JustOverToleranceIsKept", { { 0, 0 }, { 1, 1 }, { 2, 0 } }, 0.999, { 0, 1, 2 } },
    // Two samples equally far: the lower index is split at; from there the
    // other lies within the tolerance of the new chord.
    RdpCase { "TieGoesToLowerIndex", { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 } }, 0.5, { 0, 1, 3 } },
    // Measured to the segment, not its line: a stroke doubling back past
    // its end keeps the turning sample.
    RdpCase { "DistanceToSegmentNotLine", { { 0, 0 }, { 3, 0 }, { 1, 0 } }, 1.0, { 0, 1, 2 } },
    // Closed loop: ends coincide, so samples are measured from the start.
    RdpCase { "ClosedLoopKeepsFarthest", { { 0, 0 }, { 0.5, 1 }, { 1, 0.2 }, { 0, 0 } }, 1.05, { 0, 1, 3 } },
    RdpCase { "ClosedLoopFine", { { 0, 0 }, { 0.5, 1 }, { 1, 0.2 }, { 0, 0 } }, 0.5, { 0, 1, 2, 3 } },
    RdpCase { "SquareWave", { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 1 }, { 2, 0 }, { 3, 0 } }, 0.1,
              { 0, 1, 2, 3, 4, 5 } }));

TEST (CurveSimplification, MarkRangeTouchesOnlyInnerSamplesOfItsRange)
{
    const std::vector<CurveSample> s { { 0, 0 }, { 1, 5 }, { 2, 0 }, { 3, 5 }, { 4, 0 } };

    std::vector<bool> kept (s.size(), false);
    rdpMarkRange (s, 1, 2, 0.1, kept);  // last - first < 2
    EXPECT_EQ (kept, std::vector<bool> (5, false));

    rdpMarkRange (s, 0, 4, 0.1, kept);
    EXPECT_EQ (kept, (std::vector<bool> { false, true, true, true, false }));

    std::vector<bool> outOfRange (s.size(), false);
    rdpMarkRange (s, 0, 9, 0.1, outOfRange);
    EXPECT_EQ (outOfRange, std::vector<bool> (5, false));
}

TEST (CurveSimplification, EmptyAndSingleSampleCounts)
{
    EXPECT_EQ (rdpKeptCount ({}, 0.1), 0);
    EXPECT_EQ (rdpKeptCount ({ { 1, 1 } }, 0.1), 1);
    EXPECT_TRUE (rdpKeptIndices ({}, 0.1).empty());
}

// A zig-zag whose swing grows to the right: every split falls at the end of
// its range, so the marking nests one level per sample. Marked on a thread
// with a small stack, where a recursive marking of this many levels would
// overflow; nesting this deep costs time quadratic in the sample count, which
// bounds the size a test can afford.
TEST (CurveSimplification, DeeplyNestedZigZagDoesNotOverflowTheStack)
{
    struct Job
    {
        std::vector<CurveSample> samples;
        std::vector<int> kept;
    } job;

    constexpr int count = 10000;
    for (int i = 0; i < count; ++i)
        job.samples.push_back ({ (double) i / (count - 1), (i % 2 == 0 ? 1.0 : -1.0) * (1.0 + i / 1000.0) });

    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setstacksize (&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ (pthread_create (&thread, &attributes, [] (void* arg) -> void*
    {
        auto& j = *static_cast<Job*> (arg);
        j.kept = rdpKeptIndices (j.samples, 0.3);
        return nullptr;
    }, &job), 0);
    pthread_join (thread, nullptr);
    pthread_attr_destroy (&attributes);

    std::vector<bool> reference (count, false);
    reference.front() = reference.back() = true;
    referenceMark (job.samples, 0, count - 1, 0.3, reference);
    std::vector<int> expected;
    for (int i = 0; i < count; ++i)
        if (reference[(size_t) i])
            expected.push_back (i);

    EXPECT_EQ (job.kept, expected);
    EXPECT_GT (job.kept.size(), 9000u);
}

TEST (CurveSimplification, ReducePointsToCount)
{
    const std::vector<PitchPoint> lane { pt (0, 0.5, 0, 0, 0.1, 0.1), pt (0.2, 0.52), pt (0.4, 0.9),
                                         pt (0.6, 0.5), pt (0.8, 0.51), pt (1, 0.1, -0.1, 0.2) };

    // Enough room: untouched, handles included.
    const auto same = reducePointsToCount (lane, 6);
    ASSERT_EQ (same.size(), 6u);
    EXPECT_EQ (same[0].hox, 0.1);

    // Three points: the ends and the peak, as a polyline.
    const auto three = reducePointsToCount (lane, 3);
    ASSERT_EQ (three.size(), 3u);
    EXPECT_EQ (three[0].t, 0.0);
    EXPECT_EQ (three[1].t, 0.4);
    EXPECT_EQ (three[2].t, 1.0);
    for (const auto& p : three)
        EXPECT_FALSE (p.hasHandles());

    // Below two, the ends still survive.
    const auto ends = reducePointsToCount (lane, 0);
    ASSERT_EQ (ends.size(), 2u);
    EXPECT_EQ (ends[1].v, 0.1);
}

// The tolerance search written out with the public marking, as a reference.
std::vector<int> referenceSearch (const std::vector<CurveSample>& s, int target, double upper, double floor)
{
    double lo = 0.0, hi = upper, best = 0.0;
    for (int step = 0; step < 50; ++step)
    {
        const double mid = (lo + hi) / 2.0;
        const int count = rdpKeptCount (s, mid);
        if (count > target)
        {
            lo = mid;
            continue;
        }
        best = mid;
        if (count == target)
            break;
        hi = mid;
    }
    double tolerance = best;
    auto kept = rdpKeptIndices (s, tolerance);
    while ((int) kept.size() > target && tolerance < upper)
    {
        tolerance = std::max (tolerance * 1.1, floor);
        kept = rdpKeptIndices (s, tolerance);
    }
    return kept;
}

TEST (CurveSimplification, ReductionMatchesTheSearchOverSeparateMarkings)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> jitter (-0.02, 0.02);
    std::vector<PitchPoint> lane;
    std::vector<CurveSample> samples;
    for (int i = 0; i < 3000; ++i)
    {
        const double t = i / 2999.0;
        lane.push_back (pt (t, 0.5 + 0.3 * std::sin (t * 17.0) * t + jitter (random)));
        samples.push_back ({ lane.back().t, lane.back().v });
    }

    for (int n : { 0, 2, 5, 32, 200, 2999 })
    {
        const auto reduced = reducePointsToCount (lane, n);
        const auto expected = referenceSearch (samples, std::max (n, 2), 1.0, 0.0001);
        ASSERT_EQ (reduced.size(), expected.size()) << n;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (reduced[i].t, lane[(size_t) expected[i]].t) << n << " " << i;
    }
}

TEST (CurveSimplification, LaneReductionStopsRaisingTheToleranceAtOne)
{
    // Points more than 1 off every chord stay kept even at tolerance 1.
    const std::vector<PitchPoint> wild { pt (0, 0), pt (1, 5), pt (2, 0), pt (3, 5), pt (4, 0) };
    EXPECT_EQ (reducePointsToCount (wild, 2).size(), 5u);
}

TEST (CurveSimplification, SimplifyPitchCurve)
{
    NoteData note;
    note.lengthBeats = 2.0;
    for (int i = 0; i <= 20; ++i)
        note.pitchPoints.push_back (pt (i / 20.0, std::sin (i / 20.0 * 2.0 * M_PI) * 3.0));

    EXPECT_EQ (simplifyPitchCurve (note, 21).size(), 21u);

    const auto reduced = simplifyPitchCurve (note, 5);
    ASSERT_GE (reduced.size(), 2u);
    ASSERT_LE (reduced.size(), 5u);
    EXPECT_EQ (reduced.front().t, 0.0);
    EXPECT_EQ (reduced.back().t, 1.0);
    EXPECT_EQ (reduced.front().hix, 0.0);
    EXPECT_EQ (reduced.back().hox, 0.0);
    for (size_t i = 1; i < reduced.size(); ++i)
        EXPECT_GT (reduced[i].t, reduced[i - 1].t);
    // The smooth points still follow the curve.
    NoteData simplified = note;
    simplified.pitchPoints = reduced;
    for (double x : { 0.1, 0.3, 0.5, 0.7, 0.9 })
        EXPECT_NEAR (simplified.pitchOffsetAt (x), note.pitchOffsetAt (x), 0.5) << x;
}

TEST (CurveSimplification, SimplifyPitchCurveKeepsFlatStretchesStraight)
{
    NoteData note;
    // Flat at 0 for the first half, then a rise to 4 semitones.
    note.pitchPoints = { pt (0, 0), pt (0.2, 0.01), pt (0.4, 0.0), pt (0.5, 0.0), pt (0.75, 2.0), pt (1.0, 4.0) };
    const auto reduced = simplifyPitchCurve (note, 3);
    ASSERT_EQ (reduced.size(), 3u);

    EXPECT_NEAR (reduced[1].t, 0.5, 1e-9);
    EXPECT_EQ (reduced[0].hox, 0.0);          // flat stretch out of the first
    EXPECT_EQ (reduced[1].hix, 0.0);          // flat stretch into the corner
    EXPECT_EQ (reduced[1].hiy, 0.0);
    EXPECT_NE (reduced[1].hox, 0.0);          // rising stretch out of it
    EXPECT_TRUE (reduced[1].broken);
    EXPECT_FALSE (reduced[0].broken);
    EXPECT_FALSE (reduced[2].broken);

    // A curve flat throughout gives no handles and no broken points.
    NoteData flat;
    flat.pitchPoints = { pt (0, 0), pt (0.3, 0.02), pt (0.6, -0.02), pt (1, 0) };
    for (const auto& p : simplifyPitchCurve (flat, 2))
    {
        EXPECT_FALSE (p.hasHandles());
        EXPECT_FALSE (p.broken);
    }
}

TEST (CurveSimplification, SimplifyPitchCurveReadsTheSoundingCurve)
{
    // A tiny note samples 0 everywhere.
    NoteData tiny;
    tiny.lengthBeats = 0.00005;
    tiny.pitchPoints = { pt (0, 3), pt (0.5, 7), pt (1, 3) };
    const auto zero = simplifyPitchCurve (tiny, 2);
    ASSERT_EQ (zero.size(), 2u);
    EXPECT_EQ (zero[0].t, 0.0);
    EXPECT_EQ (zero[1].t, 1.0);
    EXPECT_EQ (zero[0].v, 0.0);
    EXPECT_EQ (zero[1].v, 0.0);
    EXPECT_FALSE (zero[0].hasHandles());

    // An LFO's generated points replace the curve where the LFO lies. Its
    // peak lies 30 semitones off the chord, beyond the largest tolerance
    // tried (24), so it stays although only two points were asked for.
    NoteData withLfo;
    withLfo.pitchPoints = { pt (0, 0), pt (0.5, 0), pt (1, 0) };
    PitchLfo lfo;
    lfo.t0 = 0.25;
    lfo.t1 = 0.75;
    lfo.GP = { pt (0.25, 0), pt (0.5, 30), pt (0.75, 0) };
    withLfo.pitchLfos.push_back (lfo);
    const auto fromLfo = simplifyPitchCurve (withLfo, 2);
    ASSERT_EQ (fromLfo.size(), 3u);
    EXPECT_NEAR (fromLfo[1].t, 0.5, 1e-12);
    EXPECT_NEAR (fromLfo[1].v, 30.0, 1e-9);
}

TEST (CurveSimplification, CubicBezierValue)
{
    EXPECT_DOUBLE_EQ (cubicBezierValue (0.0, 1, 2, 3, 4), 1.0);
    EXPECT_DOUBLE_EQ (cubicBezierValue (1.0, 1, 2, 3, 4), 4.0);
    EXPECT_DOUBLE_EQ (cubicBezierValue (0.5, 0, 1, 1, 0), 0.75);
}

TEST (CurveSimplification, BezierSegmentMaxError)
{
    const std::vector<CurveSample> line { { 0.0, 0.0 }, { 0.25, 0.25 }, { 0.5, 0.9 }, { 1.0, 1.0 } };
    const auto start = pt (0, 0);
    const auto end = pt (1, 1);

    // A straight segment measures each sample's vertical distance from it.
    EXPECT_NEAR (bezierSegmentMaxError (line, 0, 3, start, end), 0.4, 1e-3);
    EXPECT_NEAR (bezierSegmentMaxError (line, 0, 1, start, end), 0.0, 1e-3);

    // Nothing to measure.
    EXPECT_EQ (bezierSegmentMaxError (line, 2, 1, start, end), 0.0);
    EXPECT_EQ (bezierSegmentMaxError (line, 0, 3, start, pt (1e-11, 1)), 0.0);

    // Time controls past the segment's ends count as the ends.
    const auto farOut = pt (0, 0, 0, 0, 5.0, 0.5);
    const auto fullOut = pt (0, 0, 0, 0, 1.0, 0.5);
    const auto backIn = pt (1, 1, -7.0, 0.0);
    const auto fullIn = pt (1, 1, -1.0, 0.0);
    EXPECT_DOUBLE_EQ (bezierSegmentMaxError (line, 0, 3, farOut, backIn),
                      bezierSegmentMaxError (line, 0, 3, fullOut, fullIn));
    // Handles pointing the wrong way count as lying on their own end.
    const auto wrongOut = pt (0, 0, 0, 0, -0.3, 0.5);
    const auto zeroOut = pt (0, 0, 0, 0, 0.0, 0.5);
    EXPECT_DOUBLE_EQ (bezierSegmentMaxError (line, 0, 3, wrongOut, end),
                      bezierSegmentMaxError (line, 0, 3, zeroOut, end));
}
