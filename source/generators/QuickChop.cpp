/*
 * Turns the quick chop's kept speed curve into slice boundaries, then cuts a note into new notes
 * at those boundaries. quickChopBoundaries integrates quickChopSpeedAt over the note in fixed
 * midpoint steps. It places each boundary where the running sum reaches an equal share of the
 * total, and its result goes straight into quickChopSlices. quickChopSlices shortens each span by
 * the gap, scales the velocity and reslices the pitch curve through sliceCurve.
 */
#include "generators/QuickChop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ChopSlicing.h"
#include "engine/CurveEvaluation.h"
#include "generators/GeneratorCurves.h"

namespace
{
// Number of midpoint samples used to integrate the speed curve; the search for each boundary also
// walks these 256 cells.
constexpr int speedSteps = 256;
constexpr double minTotal = 0.001;
constexpr double shortestSegment = 0.0001;
constexpr double shortestSlice = 0.01;
constexpr double pointMargin = 0.001;

double clampUnit (double v) noexcept { return std::clamp (v, 0.0, 1.0); }

// Maps the parent curve's span [a, a + f] onto 0..1 of the slice. Both ends are evaluated on the
// parent, and only inner points further than pointMargin from either end are copied, with t and v
// only. Example: a = 0.25, f = 0.2, a parent point at t 0.3 lands at (0.3 - 0.25) / 0.2 = 0.25.
std::vector<PitchPoint> sliceCurve (const std::vector<PitchPoint>& parent, double a, double f)
{
    std::vector<PitchPoint> curve;
    PitchPoint first;
    first.t = 0.0;
    first.v = evaluatePitchCurve (parent, a);
    curve.push_back (first);
    for (const auto& p : parent)
        if (p.t > a + pointMargin && p.t < a + f - pointMargin)
        {
            PitchPoint inner;
            inner.t = clampUnit ((p.t - a) / f);
            inner.v = p.v;
            curve.push_back (inner);
        }
    PitchPoint last;
    last.t = 1.0;
    last.v = evaluatePitchCurve (parent, a + f);
    curve.push_back (last);
    return curve;
}
} // namespace

double quickChopSpeedAt (const std::vector<PitchPoint>& curve, double s) noexcept
{
    const auto n = curve.size();
    if (n < 2)
        return 1.0;
    // Outside the points' range the nearest end value holds; an s exactly on an end point takes
    // this path too.
    if (curve.front().t >= s)
        return clampUnit (curve.front().v);
    if (s >= curve.back().t)
        return clampUnit (curve.back().v);
    for (size_t j = 0; j + 1 < n; ++j)
    {
        const auto& p = curve[j];
        const auto& q = curve[j + 1];
        if (! (p.t <= s && s <= q.t))
            continue;
        // A near-zero segment would divide by almost nothing below, so its first point's value is
        // used instead.
        if (q.t - p.t < shortestSegment)
            return clampUnit (p.v);
        return std::clamp (p.v + (q.v - p.v) * (s - p.t) / (q.t - p.t), 0.05, 4.0);
    }
    return 1.0;
}

std::vector<double> quickChopBoundaries (const QuickChopSettings& settings)
{
    if (settings.slices < 1)
        return {};
    // sums[i] is the integral of the speed from 0 to i/256, built from midpoint samples; a
    // constant speed of 1 gives sums[i] = i/256 and a total of 1.
    std::array<double, speedSteps + 1> sums {};
    for (int i = 0; i < speedSteps; ++i)
        sums[(size_t) i + 1] = sums[(size_t) i] + quickChopSpeedAt (settings.speedCurve, (i + 0.5) / speedSteps) / speedSteps;
    const double total = sums[speedSteps];
    if (total < minTotal)
        return {};

    std::vector<double> bounds;
    bounds.reserve ((size_t) settings.slices + 1);
    for (int k = 0; k <= settings.slices; ++k)
    {
        // Boundary k sits where the integral reaches k/slices of the total, so k = 0 gives 0 and k
        // = slices gives about 1.
        const double c = total * k / settings.slices;
        // Stays 1.0 when rounding leaves c just above the last sum.
        double place = 1.0;
        for (int j = 0; j < speedSteps; ++j)
        {
            const double a = sums[(size_t) j], b = sums[(size_t) j + 1];
            if (b >= c)
            {
                // Interpolates inside the first cell whose sum reaches c; the tiny addend keeps a
                // cell of zero speed from dividing by zero. Example: constant speed 1, 4 slices, k
                // = 1: c = 0.25 is reached at j = 63, so place is about (63 + 1) / 256 = 0.25.
                place = (j + (c - a) / (b - a + 1.0e-12)) / speedSteps;
                break;
            }
        }
        bounds.push_back (place);
    }
    return bounds;
}

std::vector<NoteData> quickChopSlices (const NoteData& note, const std::vector<double>& boundaries,
                                       const QuickChopSettings& settings)
{
    std::vector<NoteData> slices;
    for (size_t i = 0; i + 1 < boundaries.size(); ++i)
    {
        const double a = boundaries[i], b = boundaries[i + 1];
        const double middle = (a + b) / 2.0;
        double gap = settings.gap;
        if (settings.gapCurve.size() >= 2)
            gap *= clampUnit (evaluateCurve (settings.gapCurve, middle));
        // The slice keeps its start and loses the gap from its end; shortestSlice, a fraction of
        // the note, keeps a gap near 1 from leaving nothing. Example: span 0.25 with gap 0.1 gives
        // f = 0.225.
        const double f = std::max ((b - a) * (1.0 - gap), shortestSlice);

        NoteData slice;
        slice.noteNumber = note.noteNumber;
        slice.startBeat = note.startBeat + a * note.lengthBeats;
        slice.lengthBeats = f * note.lengthBeats;
        slice.velocity = note.velocity;
        if (! settings.velocityCurve.empty())
        {
            // The curve is a 0..1 scale of the parent's velocity read at the slice middle; the
            // clamp to 1..127 keeps rounding from making a silent note.
            const double scaled = note.velocity * clampUnit (evaluateCurve (settings.velocityCurve, middle));
            slice.velocity = std::clamp ((int) std::round (scaled), 1, 127);
        }
        keepLookOfNote (note, slice);
        if (! note.pitchPoints.empty())
            slice.pitchPoints = sliceCurve (note.pitchPoints, a, f);
        slices.push_back (std::move (slice));
    }
    return slices;
}
