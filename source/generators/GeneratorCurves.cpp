#include "generators/GeneratorCurves.h"

#include <algorithm>
#include <utility>

#include "engine/CurveEvaluation.h"

double evaluateCurve (const std::vector<PitchPoint>& curve, double x) noexcept
{
    if (curve.empty())
        return 0.0;

    // Inside the points both readings share one segment rule; they differ
    // only before the first point, where this one holds the first value.
    if (x <= curve.front().t)
        return curve.front().v;

    return evaluatePitchCurve (curve, x);
}

namespace
{
PitchPoint point (double t, double v, double hix = 0.0, double hiy = 0.0,
                  double hox = 0.0, double hoy = 0.0)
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

std::vector<PitchPoint> polyline (std::initializer_list<std::pair<double, double>> points)
{
    std::vector<PitchPoint> curve;
    for (const auto& [t, v] : points)
        curve.push_back (point (t, v));
    return curve;
}

// A quarter-cycle handle: these lengths make the Bezier segments of the sine
// follow a true sine closely.
constexpr double sineHandleX = 0.091;
constexpr double sineHandleY = 0.524;
} // namespace

std::vector<PitchPoint> makeSineShape()
{
    const double hx = sineHandleX;
    const double hy = sineHandleY;
    return {
        point (0.0, 0.0, 0.0, 0.0, hx, hy),
        point (0.25, 1.0, -hx, 0.0, hx, 0.0),
        point (0.5, 0.0, -hx, hy, hx, -hy),
        point (0.75, -1.0, -hx, 0.0, hx, 0.0),
        point (1.0, 0.0, -hx, -hy, 0.0, 0.0),
    };
}

std::vector<PitchPoint> makeTriangleShape()
{
    return polyline ({ { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.75, -1.0 }, { 1.0, 0.0 } });
}

std::vector<PitchPoint> makeSawShape()
{
    return polyline ({ { 0.0, 0.0 }, { 0.48, 1.0 }, { 0.52, -1.0 }, { 1.0, 0.0 } });
}

std::vector<PitchPoint> makeSquareShape()
{
    return polyline ({ { 0.0, 1.0 }, { 0.245, 1.0 }, { 0.255, -1.0 },
                       { 0.745, -1.0 }, { 0.755, 1.0 }, { 1.0, 1.0 } });
}

std::vector<PitchPoint> makeFlatEnvelope()
{
    return polyline ({ { 0.0, 1.0 }, { 1.0, 1.0 } });
}

std::vector<PitchPoint> mirroredCurve (std::vector<PitchPoint> curve)
{
    for (auto& p : curve)
    {
        p.t = 1.0 - p.t;
        const double oldHix = p.hix;
        p.hix = -p.hox;
        p.hox = -oldHix;
        std::swap (p.hiy, p.hoy);
    }

    // Stable, so points sharing a time keep their order.
    std::stable_sort (curve.begin(), curve.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    return curve;
}
