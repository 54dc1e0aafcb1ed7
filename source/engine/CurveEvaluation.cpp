/*
 * Reads point curves at a time t as pitch curves, 0..1 expression lanes or plain linear curves.
 * Each finds the segment holding t by a linear search from the first point, then interpolates
 * straight or along a cubic Bezier. For the Bezier, the segment-local x is solved for its
 * parameter by Newton's method. Values beyond the last point hold the end value. Before the first
 * point, lanes and linear reads hold the first value, while a pitch curve runs from an implicit
 * (0, 0). Points out of order fall back to a fixed value that differs per function.
 */
#include "engine/CurveEvaluation.h"

#include <algorithm>
#include <cmath>

namespace
{
// Segments shorter than this read their left value, so no division by a near-zero length happens.
constexpr double minSegmentLength = 1.0e-4;
constexpr int maxNewtonSteps = 8;
constexpr double newtonTolerance = 1.0e-4;
constexpr double minSlope = 1.0e-5;

// Solves X(u) = s for u by Newton's method, then returns Y(u). P0 is (0, y0)
// and P3 is (1, y3).
double solveBezier (double s, double x1, double y1, double x2, double y2,
                    double y0, double y3) noexcept
{
    // The first guess u = s is exact when the handles make X linear in u.
    double u = s;

    for (int step = 0; step < maxNewtonSteps; ++step)
    {
        const double m = 1.0 - u;
        const double x = 3.0 * m * m * u * x1 + 3.0 * m * u * u * x2 + u * u * u;
        const double e = x - s;
        if (std::abs (e) < newtonTolerance)
            break;

        // d is dX/du; when it is nearly flat a Newton step would jump far, so the loop stops with
        // the current u.
        const double d = 3.0 * m * m * x1 + 6.0 * m * u * (x2 - x1) + 3.0 * u * u * (1.0 - x2);
        if (std::abs (d) < minSlope)
            break;

        // Clamping keeps u on the segment even when a step overshoots.
        u = std::clamp (u - e / d, 0.0, 1.0);
    }

    const double m = 1.0 - u;
    return m * m * m * y0 + 3.0 * m * m * u * y1 + 3.0 * m * u * u * y2 + u * u * u * y3;
}

bool isStraight (const PitchPoint& a, const PitchPoint& b) noexcept
{
    return a.hox == 0.0 && a.hoy == 0.0 && b.hix == 0.0 && b.hiy == 0.0;
}

double evaluateSegment (const PitchPoint& a, const PitchPoint& b, double t) noexcept
{
    const double len = b.t - a.t;
    if (len < minSegmentLength)
        return a.v;

    const double s = (t - a.t) / len;
    if (isStraight (a, b))
        return a.v + s * (b.v - a.v);

    // Handle x offsets become fractions of the segment: with len 2, hox 0.5 gives x1 = 0.25 and
    // hix -0.5 gives x2 = 0.75. They are clamped to 0..1, and the y controls are the point values
    // plus the handle offsets.
    return solveBezier (s,
                        std::clamp (a.hox / len, 0.0, 1.0), a.v + a.hoy,
                        std::clamp (1.0 + b.hix / len, 0.0, 1.0), b.v + b.hiy,
                        a.v, b.v);
}

// The segment [A, B] holding t, searched from the first; nullptr when the
// points are out of order.
const PitchPoint* findSegment (const std::vector<PitchPoint>& points, double t) noexcept
{
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].t <= t && t <= points[i + 1].t)
            return &points[i];

    return nullptr;
}

double evaluateBeforeFirstPitchPoint (const PitchPoint& first, double t) noexcept
{
    if (first.t < minSegmentLength)
        return first.v;

    // With the first point at t = 2 and value 4 and no in-handle, t = 1 gives s = 0.5 and so 2.
    const double s = t / first.t;
    if (first.hix == 0.0 && first.hiy == 0.0)
        return s * first.v;

    return solveBezier (s, 0.0, 0.0,
                        std::clamp (1.0 + first.hix / first.t, 0.0, 1.0), first.v + first.hiy,
                        0.0, first.v);
}
} // namespace

double evaluatePitchCurve (const std::vector<PitchPoint>& points, double t) noexcept
{
    if (points.empty())
        return 0.0;

    if (t <= points.front().t)
        return evaluateBeforeFirstPitchPoint (points.front(), t);

    if (t >= points.back().t)
        return points.back().v;

    // a[1] exists because findSegment only returns indices with a following point.
    if (const auto* a = findSegment (points, t))
        return evaluateSegment (a[0], a[1], t);

    return 0.0;
}

double evaluateLaneCurve (const std::vector<PitchPoint>& points, double t) noexcept
{
    if (points.empty())
        return 0.5;

    double value = 0.5;

    if (t <= points.front().t)
        value = points.front().v;
    else if (t >= points.back().t)
        value = points.back().v;
    else if (const auto* a = findSegment (points, t))
        value = evaluateSegment (a[0], a[1], t);
    else
        return 0.5;

    return std::clamp (value, 0.0, 1.0);
}

double evaluateLinearCurve (const std::vector<PitchPoint>& points, double t) noexcept
{
    if (points.empty())
        return 0.0;

    if (t <= points.front().t)
        return points.front().v;

    if (t >= points.back().t)
        return points.back().v;

    if (const auto* a = findSegment (points, t))
    {
        const double len = a[1].t - a[0].t;
        if (len < minSegmentLength)
            return a[0].v;
        return a[0].v + (t - a[0].t) / len * (a[1].v - a[0].v);
    }

    // Out-of-order points read the last value here.
    return points.back().v;
}
