/*
 * Fits a freehand pitch stroke to one note with a smooth pitch curve. fitBrushStroke sets the
 * note's start, length and number from the samples. normalised then maps each sample to a 0 to 1
 * place in the note and a semitone offset from that number. reduced keeps the samples rdpMarkRange
 * marks at 0.3 semitone and gives each a tangent toward its kept neighbours. refine adds a point
 * at the worst sample of each segment whose curve strays over 0.12 semitone, for at most three
 * passes.
 */
#include "generators/BrushStrokeFit.h"

#include <algorithm>
#include <cmath>

#include "generators/CurveSimplification.h"

namespace
{
constexpr double reduceTolerance = 0.3;
constexpr double refineTolerance = 0.12;
constexpr int refinePasses = 3;

std::vector<CurveSample> normalised (std::vector<BrushSample> samples, const BrushNote& note)
{
    std::stable_sort (samples.begin(), samples.end(),
                      [] (const BrushSample& a, const BrushSample& b) { return a.beat < b.beat; });
    std::vector<CurveSample> result;
    result.reserve (samples.size());
    for (const auto& s : samples)
        result.push_back ({ std::clamp ((s.beat - note.start) / note.length, 0.0, 1.0), s.pitch - note.noteNumber });
    return result;
}

// A point on sample m whose handles follow the line through samples a and b.
PitchPoint pointWithTangent (const std::vector<CurveSample>& s, int m, int a, int b)
{
    PitchPoint point;
    point.t = std::clamp (s[(size_t) m].x, 0.0, 1.0);
    point.v = s[(size_t) m].y;
    // Each handle is a third of half the span from a to b, mirrored around the point. For a at
    // (0.2, 1) and b at (0.6, 3), the out handle is (0.067, 0.333) and the in handle is its
    // negative.
    const auto dx = (s[(size_t) b].x - s[(size_t) a].x) / 2.0;
    const auto dy = (s[(size_t) b].y - s[(size_t) a].y) / 2.0;
    point.hix = -dx / 3.0;
    point.hiy = -dy / 3.0;
    point.hox = dx / 3.0;
    point.hoy = dy / 3.0;
    return point;
}

std::vector<PitchPoint> reduced (const std::vector<CurveSample>& s)
{
    const auto n = (int) s.size();
    std::vector<bool> kept ((size_t) n, false);
    // Both ends are always kept, so the curve covers the whole stroke however flat it is.
    kept.front() = kept.back() = true;
    rdpMarkRange (s, 0, n - 1, reduceTolerance, kept);
    std::vector<int> indices;
    for (int i = 0; i < n; ++i)
        if (kept[(size_t) i])
            indices.push_back (i);

    std::vector<PitchPoint> points;
    const auto k = (int) indices.size();
    for (int j = 0; j < k; ++j)
    {
        const auto c = indices[(size_t) j];
        // The neighbours are the adjacent kept samples, or the point itself at either end.
        auto point = pointWithTangent (s, c, indices[(size_t) std::max (j - 1, 0)], indices[(size_t) std::min (j + 1, k - 1)]);
        // The first point's in handle and the last point's out handle are zeroed, as nothing lies
        // beyond them.
        if (j == 0)
            point.hix = point.hiy = 0.0;
        if (j == k - 1)
            point.hox = point.hoy = 0.0;
        points.push_back (point);
    }
    // The ends are forced to 0 and 1 so the curve spans the note even when clamped samples fall
    // short of them.
    points.front().t = 0.0;
    points.back().t = 1.0;
    return points;
}

// The first inner sample farthest from the straight line between the two
// points; the middle one when none departs from it.
int farthestSample (const std::vector<CurveSample>& s, int first, int last, const PitchPoint& a, const PitchPoint& b)
{
    auto chosen = (first + last) / 2;
    double best = 0.0;
    for (int i = first + 1; i < last; ++i)
    {
        const auto& sample = s[(size_t) i];
        // Deviation is measured from the straight chord, not the curve. The strict comparison
        // keeps the first of equal maxima.
        const auto onLine = a.v + (sample.x - a.t) / (b.t - a.t) * (b.v - a.v);
        const auto deviation = std::abs (sample.y - onLine);
        if (deviation > best)
        {
            best = deviation;
            chosen = i;
        }
    }
    return chosen;
}

// One refinement pass; false when no segment needed a point.
bool refine (const std::vector<CurveSample>& s, std::vector<PitchPoint>& points)
{
    const auto n = (int) s.size();
    std::vector<PitchPoint> next;
    bool inserted = false;
    for (size_t j = 0; j < points.size(); ++j)
    {
        next.push_back (points[j]);
        if (j + 1 == points.size())
            break;
        const auto& a = points[j];
        const auto& b = points[j + 1];
        int first = -1, last = -1;
        // A segment's samples are those whose place lies between its two points, both ends
        // included.
        for (int i = 0; i < n; ++i)
            if (s[(size_t) i].x >= a.t && s[(size_t) i].x <= b.t)
            {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (first < 0 || bezierSegmentMaxError (s, first, last, a, b) <= refineTolerance)
            continue;
        const auto m = farthestSample (s, first, last, a, b);
        // The new point's tangent follows the samples three either side, clamped to the stroke's
        // ends.
        next.push_back (pointWithTangent (s, m, std::max (m - 3, 0), std::min (m + 3, n - 1)));
        inserted = true;
    }
    if (inserted)
    {
        // New points were appended after their segment's start, so sorting by place restores time
        // order. The stable sort keeps equal places in their pushed order.
        std::stable_sort (next.begin(), next.end(), [] (const PitchPoint& x, const PitchPoint& y) { return x.t < y.t; });
        points = std::move (next);
    }
    return inserted;
}
} // namespace

BrushNote fitBrushStroke (const std::vector<BrushSample>& samples, const std::function<double (double)>& snapStart)
{
    BrushNote note;
    const auto [lowest, highest] = std::minmax_element (
        samples.begin(), samples.end(), [] (const BrushSample& a, const BrushSample& b) { return a.beat < b.beat; });
    // The snapped start never goes below beat 0, and the length is never under a quarter beat.
    note.start = std::max (0.0, snapStart (lowest->beat));
    note.length = std::max (0.25, highest->beat - lowest->beat);

    double sum = 0.0;
    for (const auto& s : samples)
        sum += s.pitch;
    // The mean pitch is rounded: samples at 60.4, 61.0 and 61.2 average 60.87, giving note 61.
    note.noteNumber = std::clamp ((int) std::round (sum / (double) samples.size()), 0, 127);

    const auto s = normalised (samples, note);
    note.points = reduced (s);
    int passes = 0;
    // Refinement ends after three passes, or sooner once a pass inserts nothing.
    while (passes < refinePasses && refine (s, note.points))
        ++passes;
    return note;
}
