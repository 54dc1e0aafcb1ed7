#include <gtest/gtest.h>

#include <cmath>

#include "generators/GeneratorCurves.h"
#include "generators/LfoRenderer.h"

namespace
{
PitchLfo sineLfo (double cycles)
{
    PitchLfo lfo;
    lfo.t0 = 0.2;
    lfo.t1 = 0.8;
    lfo.p0 = 1.0;
    lfo.p1 = 3.0;
    lfo.cy = cycles;
    lfo.dp = 2.0;
    lfo.SP = makeSineShape();
    return lfo;
}

std::vector<PitchPoint> flatCurve (double v, int points = 2)
{
    std::vector<PitchPoint> curve;
    for (int i = 0; i < points; ++i)
    {
        PitchPoint p;
        p.t = points == 1 ? 0.0 : (double) i / (points - 1);
        p.v = v;
        curve.push_back (p);
    }
    return curve;
}

struct ExitCase
{
    const char* name;
    void (*change) (PitchLfo&);
};

void PrintTo (const ExitCase& c, std::ostream* os) { *os << c.name; }

class LfoEarlyExits : public testing::TestWithParam<ExitCase> {};
} // namespace

TEST_P (LfoEarlyExits, YieldNoPoints)
{
    auto lfo = sineLfo (4.0);
    GetParam().change (lfo);
    EXPECT_TRUE (renderLfoPoints (lfo).empty());
}

INSTANTIATE_TEST_SUITE_P (LfoRenderer, LfoEarlyExits, testing::Values (
    ExitCase { "TooFewCycles", [] (PitchLfo& l) { l.cy = 0.04; } },
    ExitCase { "NoSpan", [] (PitchLfo& l) { l.t1 = l.t0; } },
    ExitCase { "BackwardSpan", [] (PitchLfo& l) { l.t1 = 0.1; } },
    ExitCase { "TooShallow", [] (PitchLfo& l) { l.dp = 0.0005; } },
    ExitCase { "NoShape", [] (PitchLfo& l) { l.SP.clear(); } },
    ExitCase { "NanCycles", [] (PitchLfo& l) { l.cy = std::nan (""); } },
    ExitCase { "InfiniteCycles", [] (PitchLfo& l) { l.cy = INFINITY; } },
    ExitCase { "NanDepth", [] (PitchLfo& l) { l.dp = std::nan (""); } }));

TEST (LfoRenderer, ConstantSpeedEmitsTheShapesPointsCycleByCycle)
{
    const auto lfo = sineLfo (4.0);
    const auto points = renderLfoPoints (lfo);

    // 5 points for the first cycle, then 4 per cycle (the first is shared).
    ASSERT_EQ (points.size(), 17u);
    EXPECT_DOUBLE_EQ (points.front().t, 0.2);
    EXPECT_DOUBLE_EQ (points.front().v, 1.0);
    EXPECT_NEAR (points.back().t, 0.8, 1e-9);
    EXPECT_NEAR (points.back().v, 3.0, 1e-9);

    // The first peak: a quarter cycle in, the base line plus the depth.
    const double u = 0.25 / 4.0;
    EXPECT_NEAR (points[1].t, 0.2 + 0.6 * u, 1e-9);
    EXPECT_NEAR (points[1].v, 1.0 + 2.0 * u + 2.0, 1e-9);

    // Handles shrink with the cycle in time and grow with the depth in value.
    EXPECT_NEAR (points[2].hix, -0.091 * 0.6 / 4.0, 1e-12);
    EXPECT_NEAR (points[2].hiy, 0.524 * 2.0, 1e-12);
    EXPECT_NEAR (points[2].hox, 0.091 * 0.6 / 4.0, 1e-12);
    EXPECT_NEAR (points[2].hoy, -0.524 * 2.0, 1e-12);
}

TEST (LfoRenderer, PartialCycleEndsAtTheLastShapePointThatFits)
{
    const auto points = renderLfoPoints (sineLfo (2.3));

    // Two whole cycles, then the partial one's point at phase 2.25.
    ASSERT_EQ (points.size(), 10u);
    const double u = 2.25 / 2.3;
    EXPECT_NEAR (points.back().t, 0.2 + 0.6 * u, 1e-9);
    EXPECT_NEAR (points.back().v, 1.0 + 2.0 * u + 2.0, 1e-9);
    EXPECT_LT (points.back().t, 0.8);
}

TEST (LfoRenderer, ShortLfoDropsAnEndThatSwungBackToItsStart)
{
    auto lfo = sineLfo (0.5);
    lfo.p1 = lfo.p0;

    // Shape points 0, 0.25 and 0.5 fit; the last is back at p0 and is dropped.
    const auto points = renderLfoPoints (lfo);
    ASSERT_EQ (points.size(), 2u);
    EXPECT_DOUBLE_EQ (points[0].v, 1.0);
    EXPECT_NEAR (points[1].t, 0.2 + 0.6 * 0.5, 1e-9);
    EXPECT_NEAR (points[1].v, 3.0, 1e-9);
}

TEST (LfoRenderer, SpeedCurveKinds)
{
    auto lfo = sineLfo (4.0);

    // Two points within 0.01 of each other and of 1.0: constant speed.
    lfo.EP = flatCurve (1.005);
    EXPECT_EQ (renderLfoPoints (lfo).size(), 17u);

    // Three points: varying, sampled at ceil(8 x cycles) + 1 points.
    lfo.EP = flatCurve (1.0, 3);
    EXPECT_EQ (renderLfoPoints (lfo).size(), 33u);

    lfo.cy = 1000.0;
    EXPECT_EQ (renderLfoPoints (lfo).size(), 4096u);

    lfo.cy = 0.1;
    lfo.p1 = lfo.p0;
    EXPECT_EQ (renderLfoPoints (lfo).size(), 3u);
}

TEST (LfoRenderer, FastSpeedCompletesTheCyclesInHalfTheSpan)
{
    auto lfo = sineLfo (3.0);
    lfo.EP = flatCurve (2.0);
    const auto points = renderLfoPoints (lfo);

    ASSERT_EQ (points.size(), 25u);
    EXPECT_NEAR (points.back().t, 0.2 + 0.6 * 0.5, 1e-6);
}

TEST (LfoRenderer, SlowSpeedRendersHalfTheCyclesOverTheWholeSpan)
{
    auto lfo = sineLfo (3.0);
    lfo.EP = flatCurve (0.5);
    const auto points = renderLfoPoints (lfo);

    // H = 1.5 cycles: 13 samples, the last at the span's end mid-cycle.
    ASSERT_EQ (points.size(), 13u);
    EXPECT_NEAR (points.back().t, 0.8, 1e-9);
    EXPECT_NEAR (points.back().v, 3.0, 1e-6);
}

TEST (LfoRenderer, SampledPointsTakeTheirNeighboursSlope)
{
    auto lfo = sineLfo (2.0);
    lfo.EP = flatCurve (1.0, 3);
    const auto p = renderLfoPoints (lfo);
    ASSERT_EQ (p.size(), 17u);

    for (size_t k = 1; k + 1 < p.size(); ++k)
    {
        const double slope = (p[k + 1].v - p[k - 1].v) / (p[k + 1].t - p[k - 1].t);
        EXPECT_NEAR (p[k].hox, 0.38 * (p[k + 1].t - p[k].t), 1e-12);
        EXPECT_NEAR (p[k].hix, -0.38 * (p[k].t - p[k - 1].t), 1e-12);
        EXPECT_NEAR (p[k].hoy, p[k].hox * slope, 1e-9);
        EXPECT_NEAR (p[k].hiy, p[k].hix * slope, 1e-9);
    }

    EXPECT_EQ (p.front().hix, 0.0);
    EXPECT_EQ (p.front().hiy, 0.0);
    EXPECT_NEAR (p.front().hox, 0.38 * (p[1].t - p[0].t), 1e-12);
    EXPECT_EQ (p.back().hox, 0.0);
    EXPECT_EQ (p.back().hoy, 0.0);
    const size_t n = p.size();
    EXPECT_NEAR (p.back().hiy, -0.38 * (p[n - 1].v - p[n - 2].v), 1e-9);
}

TEST (LfoRenderer, BaseFunctionAndDepthEnvelopeShapeTheValues)
{
    auto lfo = sineLfo (1.0);
    lfo.DP = flatCurve (0.5);
    const auto points = renderLfoPoints (lfo, [] (double t) { return 10.0 * t; });

    ASSERT_EQ (points.size(), 5u);
    const double shape[5] = { 0, 1, 0, -1, 0 };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR (points[i].v, 10.0 * points[i].t + 0.5 * 2.0 * shape[i], 1e-9) << i;

    // The envelope is clamped to 0..1 when read.
    lfo.DP = flatCurve (3.0);
    EXPECT_NEAR (renderLfoPoints (lfo)[1].v, 1.0 + 2.0 * 0.25 + 2.0, 1e-9);
}

TEST (LfoRenderer, PerpendicularModeTurnsTheSwingAcrossTheLine)
{
    PitchLfo lfo;
    lfo.t0 = 0.0;
    lfo.t1 = 1.0;
    lfo.p0 = 0.0;
    lfo.p1 = 0.0;
    lfo.cy = 1.0;
    lfo.dp = 2.0;
    lfo.SP = makeTriangleShape();
    lfo.perp = true;

    // Flat line: angle 0, the same as a plain LFO around p0.
    const auto flat = renderLfoPoints (lfo);
    lfo.perp = false;
    const auto plain = renderLfoPoints (lfo);
    ASSERT_EQ (flat.size(), plain.size());
    for (size_t i = 0; i < flat.size(); ++i)
    {
        EXPECT_DOUBLE_EQ (flat[i].t, plain[i].t);
        EXPECT_DOUBLE_EQ (flat[i].v, plain[i].v);
    }

    // Four semitones over the note: 45 degrees once a semitone counts as a
    // quarter of the note. The peak (0.25, 2) turns about (0, 0); the swing
    // stays around p0, not around the line to p1.
    lfo.perp = true;
    lfo.p1 = 4.0;
    const auto turned = renderLfoPoints (lfo);
    ASSERT_EQ (turned.size(), 4u);
    EXPECT_NEAR (turned[1].t, (0.25 - 0.5) / std::sqrt (2.0), 1e-9);
    EXPECT_NEAR (turned[1].v, 4.0 * (0.5 + 0.25) / std::sqrt (2.0), 1e-9);
    EXPECT_NEAR (turned.back().t, 1.0 / std::sqrt (2.0), 1e-9);
    EXPECT_NEAR (turned.back().v, 4.0 / std::sqrt (2.0), 1e-9);
}
