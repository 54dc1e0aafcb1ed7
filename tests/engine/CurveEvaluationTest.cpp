/*
 * Checks the three curve readers against hand-worked values. evaluatePitchCurve follows Bezier
 * handles and runs a line from (0, 0) to the first point. evaluateLaneCurve clamps to 0–1 and
 * reads 0.5 on an empty lane. evaluateLinearCurve ignores handles and does not clamp. In both
 * handle-aware readers, a segment shorter than 1e-4 reads its left value. One test reruns the
 * pitch reader's Newton solve step by step, so any change to that iteration shows up as a
 * mismatch.
 */
#include <gtest/gtest.h>

#include "engine/CurveEvaluation.h"

namespace
{
PitchPoint pt (double t, double v) { return { t, v }; }

// Handle offsets are relative to their point: the out-handle leads towards the next point and the
// in-handle comes from the previous one.
PitchPoint withOut (PitchPoint p, double hox, double hoy)
{
    p.hox = hox;
    p.hoy = hoy;
    return p;
}

PitchPoint withIn (PitchPoint p, double hix, double hiy)
{
    p.hix = hix;
    p.hiy = hiy;
    return p;
}

struct CurveCase
{
    const char* name;
    std::vector<PitchPoint> points;
    double t;
    double expected;
};

void PrintTo (const CurveCase& c, std::ostream* os) { *os << c.name; }

class PitchCurveCases : public testing::TestWithParam<CurveCase> {};
class LaneCurveCases : public testing::TestWithParam<CurveCase> {};
class LinearCurveCases : public testing::TestWithParam<CurveCase> {};
} // namespace

TEST_P (PitchCurveCases, ReadsValue)
{
    const auto& c = GetParam();
    EXPECT_NEAR (evaluatePitchCurve (c.points, c.t), c.expected, 1e-9);
}

// Before the first point the curve runs from (0, 0), so with one point at (0.5, 2), t = 0.25 reads
// 1.0, and the value holds after the point. In the last case both handles point away from the
// segment, so it stays a straight line from 0 to 2.
INSTANTIATE_TEST_SUITE_P (Curves, PitchCurveCases, testing::Values (
    CurveCase { "empty", {}, 0.4, 0.0 },
    CurveCase { "single point, line from origin", { pt (0.5, 2.0) }, 0.25, 1.0 },
    CurveCase { "single point, at point", { pt (0.5, 2.0) }, 0.5, 2.0 },
    CurveCase { "single point, held after", { pt (0.5, 2.0) }, 0.9, 2.0 },
    CurveCase { "first point below 1e-4 holds its value", { pt (0.00005, 3.0), pt (1.0, 0.0) }, 0.00002, 3.0 },
    CurveCase { "straight segment interpolates", { pt (0.0, 0.0), pt (1.0, 4.0) }, 0.25, 1.0 },
    CurveCase { "segment shorter than 1e-4 reads left value", { pt (0.0, 0.0), pt (0.5, 1.0), pt (0.50005, 7.0), pt (1.0, 7.0) }, 0.50002, 1.0 },
    CurveCase { "handles away from the segment keep it straight",
                { withIn (pt (0.0, 0.0), -0.2, 1.0), withOut (pt (1.0, 2.0), 0.2, 1.0) }, 0.5, 1.0 }
));

TEST (PitchCurve, BezierWithOutHandleRisesAboveTheStraightLine)
{
    // Left point out-handle (0, 2), right point without in-handle: P1 = (0, A.v + 2), P2 = (1, B.v).
    const std::vector<PitchPoint> curve { withOut (pt (0.0, 0.0), 0.0, 2.0), pt (1.0, 0.0) };

    // With x1 = 0 and x2 = 1, X(u) = 3(1-u)u² + u³; Y(u) = 3(1-u)²u · 2. At s = 0.5 the
    // curve is symmetric in x, so u = 0.5 and Y = 3 · 0.25 · 0.5 · 2 = 0.75.
    EXPECT_NEAR (evaluatePitchCurve (curve, 0.5), 0.75, 1e-4);
    EXPECT_DOUBLE_EQ (evaluatePitchCurve (curve, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (evaluatePitchCurve (curve, 1.0), 0.0);
}

TEST (PitchCurve, BezierBeforeFirstPointUsesItsInHandle)
{
    // Implicit start (0, 0) without out-handle; F = (0.5, 2) with in-handle (-0.25, 0).
    // P2 = (clamp(1 - 0.25/0.5), 2) = (0.5, 2): at s = 1 the value is F.v, in between
    // the curve stays between the start and F.v.
    const std::vector<PitchPoint> curve { withIn (pt (0.5, 2.0), -0.25, 0.0) };
    EXPECT_NEAR (evaluatePitchCurve (curve, 0.5), 2.0, 1e-9);
    const double mid = evaluatePitchCurve (curve, 0.25);
    EXPECT_GT (mid, 0.0);
    EXPECT_LT (mid, 2.0);
    EXPECT_NE (mid, 1.0); // not the straight line from the origin
}

TEST (PitchCurve, NewtonSolverMatchesReferenceIteration)
{
    // A reference run of the solver's exact steps (8 iterations, tolerances 1e-4 and 1e-5)
    // on an asymmetric segment, written out independently of the implementation.
    const PitchPoint a = withOut (pt (0.2, 1.0), 0.3, 1.5);
    const PitchPoint b = withIn (pt (0.8, -1.0), -0.1, 0.5);
    // Control points are in segment units: x offsets are divided by the length 0.6 and y offsets
    // are added to the values. This gives x1 = 0.5, y1 = 2.5, x2 ≈ 0.833 and y2 = -0.5.
    const double len = b.t - a.t, x1 = 0.3 / len, y1 = 2.5, x2 = 1.0 - 0.1 / len, y2 = -0.5;

    for (double t : { 0.25, 0.4, 0.55, 0.7, 0.79 })
    {
        const double s = (t - a.t) / len;
        // Newton starts from u = s. It stops once X(u) is within 1e-4 of s or the slope falls
        // below 1e-5.
        double u = s;
        for (int i = 0; i < 8; ++i)
        {
            const double m = 1 - u;
            const double e = 3 * m * m * u * x1 + 3 * m * u * u * x2 + u * u * u - s;
            if (std::abs (e) < 1e-4) break;
            // This is the slope dX/du of the Bezier's x coordinate.
            const double d = 3 * m * m * x1 + 6 * m * u * (x2 - x1) + 3 * u * u * (1 - x2);
            if (std::abs (d) < 1e-5) break;
            // Clamping keeps u on the segment when a step overshoots.
            u = std::clamp (u - e / d, 0.0, 1.0);
        }
        const double m = 1 - u;
        const double expected = m * m * m * 1.0 + 3 * m * m * u * y1 + 3 * m * u * u * y2 + u * u * u * -1.0;
        // EXPECT_DOUBLE_EQ allows only a few ulps of difference, so the reader must take
        // essentially these same steps.
        EXPECT_DOUBLE_EQ (evaluatePitchCurve ({ a, b }, t), expected) << "t = " << t;
    }
}

TEST_P (LaneCurveCases, ReadsValue)
{
    const auto& c = GetParam();
    EXPECT_NEAR (evaluateLaneCurve (c.points, c.t), c.expected, 1e-9);
}

// In the overshoot case P1 lies at 0.9 + 2 = 2.9. At u = 0.5 the Bezier gives 0.25 × 0.9 + 0.375 ×
// 2.9 + 0.375 × 0.9 = 1.65, which is clamped to 1.0.
INSTANTIATE_TEST_SUITE_P (Lanes, LaneCurveCases, testing::Values (
    CurveCase { "empty lane", {}, 0.3, 0.5 },
    CurveCase { "single point before", { pt (0.3, 0.8) }, 0.0, 0.8 },
    CurveCase { "single point after", { pt (0.3, 0.8) }, 1.0, 0.8 },
    CurveCase { "value above one clamps", { pt (0.0, 1.4), pt (1.0, 1.4) }, 0.5, 1.0 },
    CurveCase { "value below zero clamps", { pt (0.0, -0.2), pt (1.0, -0.2) }, 0.5, 0.0 },
    CurveCase { "straight segment", { pt (0.0, 0.2), pt (1.0, 0.6) }, 0.5, 0.4 },
    CurveCase { "short segment reads left", { pt (0.4, 0.1), pt (0.40005, 0.9), pt (1.0, 0.9) }, 0.40002, 0.1 },
    CurveCase { "bezier overshoot clamps", { withOut (pt (0.0, 0.9), 0.0, 2.0), pt (1.0, 0.9) }, 0.5, 1.0 }
));

TEST_P (LinearCurveCases, ReadsValue)
{
    const auto& c = GetParam();
    EXPECT_NEAR (evaluateLinearCurve (c.points, c.t), c.expected, 1e-9);
}

// The handle in the second case would bend a pitch curve upwards, but here it still reads the
// straight 0→2 line at 0.5.
INSTANTIATE_TEST_SUITE_P (Linear, LinearCurveCases, testing::Values (
    CurveCase { "empty", {}, 0.5, 0.0 },
    CurveCase { "handles ignored", { withOut (pt (0.0, 0.0), 0.0, 5.0), pt (1.0, 2.0) }, 0.5, 1.0 },
    CurveCase { "not clamped", { pt (0.0, 1.5), pt (1.0, 2.5) }, 0.5, 2.0 }
));
