#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "generators/GeneratorCurves.h"

namespace
{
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

struct CurveCase
{
    const char* name;
    std::vector<PitchPoint> curve;
    double x;
    double expected;
};

void PrintTo (const CurveCase& c, std::ostream* os) { *os << c.name; }

class EvaluateCurveCases : public testing::TestWithParam<CurveCase> {};

const double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST_P (EvaluateCurveCases, ReadsValue)
{
    const auto& c = GetParam();
    EXPECT_NEAR (evaluateCurve (c.curve, c.x), c.expected, 1.0e-9);
}

INSTANTIATE_TEST_SUITE_P (GeneratorCurves, EvaluateCurveCases, testing::Values (
    CurveCase { "EmptyIsZero", {}, 0.5, 0.0 },
    CurveCase { "OnePointEverywhere", { pt (0.4, 0.7) }, 0.9, 0.7 },
    CurveCase { "OnePointBefore", { pt (0.4, 0.7) }, 0.1, 0.7 },
    // Unlike the pitch curve, nothing rises from 0 before the first point.
    CurveCase { "HoldsFirstValueBeforeFirstPoint", { pt (0.5, 2.0), pt (1.0, 4.0) }, 0.25, 2.0 },
    CurveCase { "HoldsLastValueAfterLastPoint", { pt (0.0, 2.0), pt (0.5, 4.0) }, 0.75, 4.0 },
    CurveCase { "StraightMidway", { pt (0.0, 0.0), pt (1.0, 2.0) }, 0.25, 0.5 },
    CurveCase { "InnerPointTakesEarlierSegment", { pt (0.0, 0.0), pt (0.5, 3.0), pt (1.0, -1.0) }, 0.5, 3.0 },
    CurveCase { "CloseStepHoldsLeftValue", { pt (0.0, 0.0), pt (0.5, 1.0), pt (0.50005, 5.0), pt (1.0, 5.0) }, 0.50002, 1.0 },
    // A point whose time is not a number leaves x in no segment.
    CurveCase { "NoSegmentHoldsXIsZero", { pt (0.0, 1.0), pt (notANumber, 2.0), pt (1.0, 4.0) }, 0.5, 0.0 },
    CurveCase { "NanPositionIsZero", { pt (0.0, 1.0), pt (1.0, 2.0) }, notANumber, 0.0 },
    CurveCase { "SquareFallingRampMiddle", makeSquareShape(), 0.25, 0.0 },
    CurveCase { "SquareLow", makeSquareShape(), 0.5, -1.0 },
    CurveCase { "TriangleFalling", makeTriangleShape(), 0.5, 0.0 },
    CurveCase { "SawPeak", makeSawShape(), 0.48, 1.0 },
    CurveCase { "SinePeak", makeSineShape(), 0.25, 1.0 },
    CurveCase { "SineTrough", makeSineShape(), 0.75, -1.0 },
    // Symmetric handles put the curve parameter at 1/2 mid-segment.
    CurveCase { "SineEighth", makeSineShape(), 0.125, 0.375 * 0.524 + 0.375 + 0.125 },
    CurveCase { "FlatEnvelope", makeFlatEnvelope(), 0.3, 1.0 },
    // Symmetric handles: the Bezier passes through the middle of the segment.
    CurveCase { "BezierMiddle", { pt (0.0, 0.0, 0, 0, 0.2, 1.0), pt (1.0, 0.0, -0.2, 1.0) }, 0.5, 0.75 }));

TEST (GeneratorCurves, SegmentIsStraightOnlyWhenAllFourHandleValuesAreZero)
{
    // Negative zero is still zero: straight.
    EXPECT_DOUBLE_EQ (evaluateCurve ({ pt (0, 0, 0, 0, -0.0, 0.0), pt (1, 1, 0.0, -0.0) }, 0.3), 0.3);

    // A tiny value-handle bends the segment; NaN in any handle makes it a
    // Bezier too, whose arithmetic then carries the NaN.
    EXPECT_NE (evaluateCurve ({ pt (0, 0, 0, 0, 0, 0.5), pt (1, 1) }, 0.3), 0.3);
    EXPECT_TRUE (std::isnan (evaluateCurve ({ pt (0, 0, 0, 0, notANumber, 0), pt (1, 1) }, 0.3)));
    EXPECT_TRUE (std::isnan (evaluateCurve ({ pt (0, 0), pt (1, 1, 0, notANumber) }, 0.3)));
}

TEST (GeneratorCurves, BezierClampsTimeControlsButNotValues)
{
    // An out-handle three times the segment's width counts as reaching its end
    // in time, so the value is the same as with a handle exactly that long.
    const std::vector<PitchPoint> longHandle { pt (0, 0, 0, 0, 3.0, 2.0), pt (1, 0) };
    const std::vector<PitchPoint> fullHandle { pt (0, 0, 0, 0, 1.0, 2.0), pt (1, 0) };
    for (double x : { 0.1, 0.4, 0.8 })
        EXPECT_DOUBLE_EQ (evaluateCurve (longHandle, x), evaluateCurve (fullHandle, x));

    // The value axis is free: the segment overshoots both of its points.
    EXPECT_GT (evaluateCurve (longHandle, 0.5), 0.1);
}

TEST (GeneratorCurves, SineShapeFollowsASine)
{
    for (int i = 0; i <= 40; ++i)
    {
        const double x = i / 40.0;
        EXPECT_NEAR (evaluateCurve (makeSineShape(), x), std::sin (2.0 * M_PI * x), 0.02) << x;
    }
}

TEST (GeneratorCurves, SineShapeHandles)
{
    const auto sine = makeSineShape();
    ASSERT_EQ (sine.size(), 5u);
    const double expected[5][4] = { { 0, 0, 0.091, 0.524 }, { -0.091, 0, 0.091, 0 },
                                    { -0.091, 0.524, 0.091, -0.524 }, { -0.091, 0, 0.091, 0 },
                                    { -0.091, -0.524, 0, 0 } };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (sine[i].hix, expected[i][0]) << i;
        EXPECT_EQ (sine[i].hiy, expected[i][1]) << i;
        EXPECT_EQ (sine[i].hox, expected[i][2]) << i;
        EXPECT_EQ (sine[i].hoy, expected[i][3]) << i;
        EXPECT_FALSE (sine[i].broken);
    }
}

TEST (GeneratorCurves, MirroringTwiceRestoresTheSineExactly)
{
    const auto sine = makeSineShape();
    const auto twice = mirroredCurve (mirroredCurve (sine));
    ASSERT_EQ (twice.size(), sine.size());
    for (size_t i = 0; i < sine.size(); ++i)
    {
        EXPECT_EQ (twice[i].t, sine[i].t);
        EXPECT_EQ (twice[i].v, sine[i].v);
        EXPECT_EQ (twice[i].hix, sine[i].hix);
        EXPECT_EQ (twice[i].hiy, sine[i].hiy);
        EXPECT_EQ (twice[i].hox, sine[i].hox);
        EXPECT_EQ (twice[i].hoy, sine[i].hoy);
    }
}

TEST (GeneratorCurves, MirrorPlaysTheCurveBackwards)
{
    const auto saw = mirroredCurve (makeSawShape());
    const double expected[4][2] = { { 0, 0 }, { 0.48, -1 }, { 0.52, 1 }, { 1, 0 } };
    ASSERT_EQ (saw.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (saw[i].t, expected[i][0], 1e-12);
        EXPECT_EQ (saw[i].v, expected[i][1]);
    }

    // Handles trade places: x negated, y kept; broken stays with its point.
    auto one = pt (0.2, 1.0, -0.1, 0.3, 0.05, -0.4);
    one.broken = true;
    const auto m = mirroredCurve ({ one });
    EXPECT_DOUBLE_EQ (m[0].t, 0.8);
    EXPECT_EQ (m[0].hix, -0.05);
    EXPECT_EQ (m[0].hiy, -0.4);
    EXPECT_EQ (m[0].hox, 0.1);
    EXPECT_EQ (m[0].hoy, 0.3);
    EXPECT_TRUE (m[0].broken);

    // The mirrored sine reads as the sine reversed in time.
    const auto sine = makeSineShape();
    const auto reversed = mirroredCurve (sine);
    for (double x : { 0.1, 0.3, 0.6, 0.85 })
        EXPECT_NEAR (evaluateCurve (reversed, x), evaluateCurve (sine, 1.0 - x), 1e-3) << x;
}
