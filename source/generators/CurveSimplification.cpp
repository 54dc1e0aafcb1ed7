#include "generators/CurveSimplification.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr double coincidentEnds = 1.0e-12;
constexpr int toleranceSearchSteps = 50;
constexpr int pitchSampleSteps = 500;
constexpr double flatSpread = 0.08;  // semitones

double squaredDistance (double ax, double ay, double bx, double by) noexcept
{
    const double dx = ax - bx;
    const double dy = ay - by;
    return dx * dx + dy * dy;
}

// The inner sample of [first, last] farthest from the range's chord (the
// segment, not the infinite line), with its distance; first and 0 when no
// inner sample is farther than 0. Distances are compared as square roots, so
// equal roots of slightly different squares still go to the lower index; the
// root is only taken when a square beats the greatest seen, which no later
// root could otherwise do.
std::pair<int, double> farthestInner (const std::vector<CurveSample>& s, int first, int last)
{
    const auto& a = s[(size_t) first];
    const auto& b = s[(size_t) last];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const bool coincident = lengthSquared < coincidentEnds;

    int farthest = first;
    double greatest = 0.0;
    double greatestSquare = 0.0;
    for (int i = first + 1; i < last; ++i)
    {
        const auto& p = s[(size_t) i];
        double q = 0.0;
        if (coincident)
        {
            q = squaredDistance (p.x, p.y, a.x, a.y);
        }
        else
        {
            const double u = std::clamp (((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
            q = squaredDistance (p.x, p.y, a.x + u * dx, a.y + u * dy);
        }

        if (q > greatestSquare)
        {
            greatestSquare = q;
            const double d = std::sqrt (q);
            if (d > greatest)
            {
                greatest = d;
                farthest = i;
            }
        }
    }
    return { farthest, greatest };
}

std::vector<bool> rdpFlags (const std::vector<CurveSample>& s, double tolerance)
{
    std::vector<bool> kept (s.size(), false);
    kept.front() = true;
    kept.back() = true;
    rdpMarkRange (s, 0, (int) s.size() - 1, tolerance, kept);
    return kept;
}

// Every marking of one set of samples splits each range at the same sample,
// whatever the tolerance; only where the marking stops depends on it. The
// tolerance search asks for many tolerances, so the splits are found once,
// as far down as some question needs them, and each question then walks the
// splits it keeps. The answers are those of rdpKeptCount and rdpKeptIndices.
class RdpSplits
{
public:
    explicit RdpSplits (const std::vector<CurveSample>& samplesToSplit) : samples (samplesToSplit)
    {
        if (samples.size() >= 2)
            nodes.push_back ({ 0, (int) samples.size() - 1 });
    }

    int keptCount (double tolerance)
    {
        if (samples.size() < 2)
            return (int) samples.size();

        int count = 2;
        walk (tolerance, [&count] (int) { ++count; });
        return count;
    }

    std::vector<int> keptIndices (double tolerance)
    {
        if (samples.size() < 2)
            return std::vector<int> (samples.size(), 0);

        std::vector<bool> kept (samples.size(), false);
        kept.front() = true;
        kept.back() = true;
        walk (tolerance, [&kept] (int m) { kept[(size_t) m] = true; });

        std::vector<int> indices;
        for (size_t i = 0; i < kept.size(); ++i)
            if (kept[i])
                indices.push_back ((int) i);
        return indices;
    }

private:
    struct Node
    {
        int first;
        int last;
        bool measured = false;
        int split = 0;
        double distance = 0.0;
        int left = -1;   // child nodes, made when first walked into
        int right = -1;
    };

    template <typename Keep>
    void walk (double tolerance, Keep&& keep)
    {
        pending.assign (1, 0);
        while (! pending.empty())
        {
            const int index = pending.back();
            pending.pop_back();
            measure (index);

            const Node node = nodes[(size_t) index];
            if (node.last - node.first < 2 || ! (node.distance > tolerance))
                continue;

            keep (node.split);
            pending.push_back (childOf (index, false));
            pending.push_back (childOf (index, true));
        }
    }

    void measure (int index)
    {
        auto& node = nodes[(size_t) index];
        if (node.measured || node.last - node.first < 2)
            return;
        const auto [split, distance] = farthestInner (samples, node.first, node.last);
        node.split = split;
        node.distance = distance;
        node.measured = true;
    }

    int childOf (int index, bool leftPart)
    {
        int child = leftPart ? nodes[(size_t) index].left : nodes[(size_t) index].right;
        if (child >= 0)
            return child;

        const Node parent = nodes[(size_t) index];
        nodes.push_back (leftPart ? Node { parent.first, parent.split } : Node { parent.split, parent.last });
        child = (int) nodes.size() - 1;
        (leftPart ? nodes[(size_t) index].left : nodes[(size_t) index].right) = child;
        return child;
    }

    const std::vector<CurveSample>& samples;
    std::vector<Node> nodes;
    std::vector<int> pending;
};

// The indices kept by the smallest tolerance found (up to `upper`) that keeps
// at most `target` samples; raised from there by 10 % steps (at least to
// `floor`) while still too many are kept and the tolerance is below `upper`.
std::vector<int> searchKeptIndices (const std::vector<CurveSample>& s, int target,
                                    double upper, double floor)
{
    RdpSplits splits (s);
    double lo = 0.0;
    double hi = upper;
    double best = 0.0;
    for (int step = 0; step < toleranceSearchSteps; ++step)
    {
        const double mid = (lo + hi) / 2.0;
        const int count = splits.keptCount (mid);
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
    auto kept = splits.keptIndices (tolerance);
    while ((int) kept.size() > target && tolerance < upper)
    {
        tolerance = std::max (tolerance * 1.1, floor);
        kept = splits.keptIndices (tolerance);
    }
    return kept;
}

PitchPoint plainPoint (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Below 0.08 semitone between the least and the greatest sample of a..b.
bool isFlat (const std::vector<CurveSample>& s, int a, int b)
{
    const auto [lowest, highest] = std::minmax_element (s.begin() + a, s.begin() + b + 1,
        [] (const CurveSample& p, const CurveSample& q) { return p.y < q.y; });
    return highest->y - lowest->y < flatSpread;
}

std::vector<CurveSample> sampleSoundingPitch (const NoteData& note)
{
    std::vector<CurveSample> s;
    s.reserve (pitchSampleSteps + 1);
    for (int i = 0; i <= pitchSampleSteps; ++i)
    {
        const double x = (double) i / pitchSampleSteps;
        s.push_back ({ x, note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats * x) });
    }
    return s;
}

// Smooth points through the kept samples: each takes the tangent through its
// kept neighbours, except where the stretch beside it is flat, which stays
// straight.
std::vector<PitchPoint> smoothPointsThrough (const std::vector<CurveSample>& s, const std::vector<int>& kept)
{
    const int count = (int) kept.size();
    std::vector<PitchPoint> points;
    points.reserve (kept.size());
    for (int j = 0; j < count; ++j)
    {
        const int c = kept[(size_t) j];
        const int p = j > 0 ? kept[(size_t) j - 1] : c;
        const int q = j < count - 1 ? kept[(size_t) j + 1] : c;
        const double dx = p == q ? 0.0 : (s[(size_t) q].x - s[(size_t) p].x) / 2.0;
        const double dy = p == q ? 0.0 : (s[(size_t) q].y - s[(size_t) p].y) / 2.0;

        auto point = plainPoint (std::clamp (s[(size_t) c].x, 0.0, 1.0), s[(size_t) c].y);
        const bool hasOut = j < count - 1;
        const bool hasIn = j > 0;
        const bool outFlat = hasOut && isFlat (s, c, q);
        const bool inFlat = hasIn && isFlat (s, p, c);

        if (hasOut && ! outFlat)
        {
            point.hox = dx / 3.0;
            point.hoy = dy / 3.0;
        }
        if (hasIn && ! inFlat)
        {
            point.hix = -dx / 3.0;
            point.hiy = -dy / 3.0;
        }
        point.broken = hasIn && hasOut && outFlat != inFlat;
        points.push_back (point);
    }

    std::stable_sort (points.begin(), points.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    return points;
}
} // namespace

void rdpMarkRange (const std::vector<CurveSample>& samples, int first, int last,
                   double tolerance, std::vector<bool>& kept)
{
    if (first < 0 || last >= (int) samples.size() || last >= (int) kept.size())
        return;

    // The ranges still to mark, the most recent split's right part on top:
    // each split marks its left part first, as a recursion would.
    std::vector<std::pair<int, int>> pending { { first, last } };
    while (! pending.empty())
    {
        auto [f, l] = pending.back();
        pending.pop_back();

        while (l - f >= 2)
        {
            const auto [m, greatest] = farthestInner (samples, f, l);
            if (! (greatest > tolerance))
                break;

            kept[(size_t) m] = true;
            pending.emplace_back (m, l);
            l = m;
        }
    }
}

std::vector<int> rdpKeptIndices (const std::vector<CurveSample>& samples, double tolerance)
{
    if (samples.empty())
        return {};

    const auto kept = rdpFlags (samples, tolerance);
    std::vector<int> indices;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i])
            indices.push_back ((int) i);
    return indices;
}

int rdpKeptCount (const std::vector<CurveSample>& samples, double tolerance)
{
    if (samples.size() < 2)
        return (int) samples.size();

    const auto kept = rdpFlags (samples, tolerance);
    return (int) std::count (kept.begin(), kept.end(), true);
}

std::vector<PitchPoint> reducePointsToCount (const std::vector<PitchPoint>& points, int n)
{
    if (n >= (int) points.size())
        return points;

    std::vector<CurveSample> s;
    s.reserve (points.size());
    for (const auto& p : points)
        s.push_back ({ p.t, p.v });

    std::vector<PitchPoint> result;
    for (int i : searchKeptIndices (s, std::max (n, 2), 1.0, 0.0001))
        result.push_back (plainPoint (points[(size_t) i].t, points[(size_t) i].v));
    return result;
}

std::vector<PitchPoint> simplifyPitchCurve (const NoteData& note, int n)
{
    const auto& points = note.pitchPoints;
    const int k = std::min (n, (int) points.size());
    if (k >= (int) points.size())
        return points;

    const auto s = sampleSoundingPitch (note);
    return smoothPointsThrough (s, searchKeptIndices (s, std::max (k, 2), 24.0, 0.001));
}

double cubicBezierValue (double t, double p0, double p1, double p2, double p3) noexcept
{
    const double m = 1.0 - t;
    return m * m * m * p0 + 3.0 * m * m * t * p1 + 3.0 * m * t * t * p2 + t * t * t * p3;
}

double bezierSegmentMaxError (const std::vector<CurveSample>& samples, int first, int last,
                              const PitchPoint& start, const PitchPoint& end)
{
    const double dt = end.t - start.t;
    if (dt < 1.0e-10 || first > last)
        return 0.0;

    first = std::max (first, 0);
    last = std::min (last, (int) samples.size() - 1);

    const double u1 = std::clamp (start.hox / dt, 0.0, 1.0);
    const double u2 = std::clamp (1.0 + end.hix / dt, 0.0, 1.0);
    const double y1 = start.v + start.hoy;
    const double y2 = end.v + end.hiy;

    double greatest = 0.0;
    for (int i = first; i <= last; ++i)
    {
        const auto& sample = samples[(size_t) i];
        const double r = std::clamp ((sample.x - start.t) / dt, 0.0, 1.0);

        double w = r;
        for (int step = 0; step < 6; ++step)
        {
            const double f = cubicBezierValue (w, 0.0, u1, u2, 1.0) - r;
            if (std::abs (f) < 0.0001)
                break;
            const double slope = 3.0 * (1.0 - w) * (1.0 - w) * u1 + 6.0 * (1.0 - w) * w * (u2 - u1)
                               + 3.0 * w * w * (1.0 - u2);
            if (std::abs (slope) < 0.000001)
                break;
            w = std::clamp (w - f / slope, 0.0, 1.0);
        }

        greatest = std::max (greatest, std::abs (cubicBezierValue (w, start.v, y1, y2, end.v) - sample.y));
    }
    return greatest;
}
