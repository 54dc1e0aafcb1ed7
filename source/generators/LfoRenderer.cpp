#include "generators/LfoRenderer.h"

#include <algorithm>
#include <cmath>

#include "generators/GeneratorCurves.h"

namespace
{
constexpr int varyingTableSteps = 2048;
constexpr int constantTableSteps = 256;
constexpr int maxSampledPoints = 4096;
// Far beyond any cycle count the dialog offers; only keeps a damaged sketch's
// absurd count from exhausting memory.
constexpr size_t maxConstantPoints = 1 << 18;
constexpr double handleFactor = 0.38;
// One semitone counts as a quarter of the note's length when the LFO turns to
// run across its line, so that the rotation looks right at usual zooms.
constexpr double perpValueScale = 0.25;

bool hasConstantSpeed (const std::vector<PitchPoint>& speed)
{
    if (speed.empty())
        return true;

    return speed.size() == 2
        && std::abs (speed[0].v - speed[1].v) < 0.01
        && std::abs (speed[0].v - 1.0) < 0.01;
}

// Cumulative phase over the span: entry i is the phase reached at span time
// i / steps, so that a phase can be turned back into a time.
class PhaseTable
{
public:
    PhaseTable (const std::vector<PitchPoint>& speed, int stepCount, double cycles)
        : table (static_cast<size_t> (stepCount) + 1, 0.0), steps (stepCount)
    {
        for (int i = 0; i < steps; ++i)
        {
            const double sp = speed.empty()
                                ? 1.0
                                : std::clamp (evaluateCurve (speed, (i + 0.5) / steps), 0.01, 4.0);
            table[(size_t) i + 1] = table[(size_t) i] + sp / steps;
        }

        meanSpeed = table.back();
        for (auto& entry : table)
            entry *= cycles;
    }

    double mean() const noexcept { return meanSpeed; }

    // The span time at which the phase is reached. `hint` remembers the last
    // table step found: the renderer asks for rising phases, so the step is
    // found by walking on from there; the step is the same the plain binary
    // search over the table finds (the last entry below the phase).
    double spanTimeOf (double phase, int& hint) const noexcept
    {
        if (phase <= 0.0)
            return 0.0;
        if (phase >= table.back())
            return 1.0;

        int lo = hint;
        if (lo < 0 || lo >= steps || ! (table[(size_t) lo] < phase))
            lo = searchBelow (phase);
        while (table[(size_t) lo + 1] < phase)
            ++lo;
        hint = lo;

        const double a = table[(size_t) lo];
        const double b = table[(size_t) lo + 1];
        return (lo + (phase - a) / (b - a + 1.0e-12)) / steps;
    }

private:
    int searchBelow (double phase) const noexcept
    {
        int lo = 0;
        int hi = steps;
        while (hi - lo > 1)
        {
            const int mid = (lo + hi) / 2;
            if (phase <= table[(size_t) mid])
                hi = mid;
            else
                lo = mid;
        }
        return lo;
    }

    std::vector<double> table;
    int steps;
    double meanSpeed = 0.0;
};

// Where the LFO sits at one span time before its swing is added.
struct SpanPlace
{
    double noteTime;
    double base;
    double envelope;
};

class LfoSampler
{
public:
    LfoSampler (const PitchLfo& rendered, const LfoBaseFunction& baseFunction)
        : lfo (rendered), base (baseFunction), width (rendered.t1 - rendered.t0),
          pEnd (rendered.perp ? rendered.p0 : rendered.p1)
    {
    }

    SpanPlace at (double u) const
    {
        const double t = lfo.t0 + u * width;
        const double b = base ? base (t) : lfo.p0 + (pEnd - lfo.p0) * u;
        const double e = lfo.DP.empty() ? 1.0 : std::clamp (evaluateCurve (lfo.DP, u), 0.0, 1.0);
        return { t, b, e };
    }

    double spanWidth() const noexcept { return width; }

private:
    const PitchLfo& lfo;
    const LfoBaseFunction& base;
    double width;
    double pEnd;
};

double fractionalPart (double phase)
{
    return phase - std::floor (phase);
}

// Handles from the neighbours, so that the sampled points join smoothly.
void setNeighbourHandles (std::vector<PitchPoint>& points)
{
    const size_t n = points.size();
    if (n < 2)
        return;

    auto slopeOver = [&] (size_t a, size_t b, double d)
    { return d > 1.0e-9 ? (points[b].v - points[a].v) / d : 0.0; };

    std::vector<double> slopes (n, 0.0);
    for (size_t k = 1; k + 1 < n; ++k)
    {
        const double d = points[k + 1].t - points[k - 1].t;
        if (std::abs (d) > 1.0e-9)
            slopes[k] = (points[k + 1].v - points[k - 1].v) / d;
    }

    const double firstD = points[1].t - points[0].t;
    const double firstSlope = slopeOver (0, 1, firstD);
    const double lastD = points[n - 1].t - points[n - 2].t;
    const double lastSlope = slopeOver (n - 2, n - 1, lastD);

    for (size_t k = 1; k + 1 < n; ++k)
    {
        const double d = points[k + 1].t - points[k - 1].t;
        if (std::abs (d) <= 1.0e-9)
            continue;
        const double before = handleFactor * (points[k].t - points[k - 1].t);
        const double after = handleFactor * (points[k + 1].t - points[k].t);
        points[k].hix = -before;
        points[k].hiy = -before * slopes[k];
        points[k].hox = after;
        points[k].hoy = after * slopes[k];
    }

    points[0].hox = handleFactor * firstD;
    points[0].hoy = handleFactor * firstD * firstSlope;
    points[n - 1].hix = -handleFactor * lastD;
    points[n - 1].hiy = -handleFactor * lastD * lastSlope;
}

std::vector<PitchPoint> renderVaryingSpeed (const PitchLfo& lfo, const LfoSampler& sampler,
                                            const PhaseTable& table, double totalPhase)
{
    const double wanted = std::ceil (8.0 * totalPhase) + 1.0;
    const int count = static_cast<int> (std::clamp (wanted, 3.0, (double) maxSampledPoints));

    std::vector<PitchPoint> points;
    points.reserve ((size_t) count);
    int hint = 0;
    for (int k = 0; k < count; ++k)
    {
        const double phase = k * totalPhase / (count - 1);
        const double s = evaluateCurve (lfo.SP, fractionalPart (phase + lfo.startPhase));
        const auto place = sampler.at (table.spanTimeOf (phase, hint));

        PitchPoint p;
        p.t = place.noteTime;
        p.v = lfo.dp * place.envelope * s + place.base;
        points.push_back (p);
    }

    setNeighbourHandles (points);
    return points;
}

PitchPoint shapePoint (const PitchLfo& lfo, const PitchPoint& sp, const SpanPlace& place, double timeScale)
{
    PitchPoint p;
    p.t = place.noteTime;
    p.v = place.envelope * lfo.dp * sp.v + place.base;
    p.hix = sp.hix * timeScale;
    p.hox = sp.hox * timeScale;
    p.hiy = sp.hiy * lfo.dp * place.envelope;
    p.hoy = sp.hoy * lfo.dp * place.envelope;
    p.broken = sp.broken;
    return p;
}

// The shape's own points, cycle after cycle, from phase 0; the last, partial
// cycle ends at the last shape point it reaches.
std::vector<PitchPoint> renderConstantSpeed (const PitchLfo& lfo, const LfoSampler& sampler,
                                             const PhaseTable& table, double totalPhase)
{
    const double whole = std::floor (totalPhase);
    const double frac = totalPhase - whole;
    const bool partial = frac > 0.01;
    const double cycles = whole + (partial ? 1.0 : 0.0);
    const double timeScale = sampler.spanWidth() / lfo.cy;

    std::vector<PitchPoint> points;
    int hint = 0;
    for (double c = 0.0; c < cycles && points.size() < maxConstantPoints; c += 1.0)
    {
        const bool lastPartial = partial && c == cycles - 1.0;
        for (size_t j = 0; j < lfo.SP.size(); ++j)
        {
            const auto& sp = lfo.SP[j];
            // The first point of a cycle is the last of the one before.
            if (j == 0 && c > 0)
                continue;
            if (lastPartial && sp.t > frac + 0.001)
                continue;
            points.push_back (shapePoint (lfo, sp, sampler.at (table.spanTimeOf (c + sp.t, hint)), timeScale));
        }
    }

    return points;
}

// The same from a start phase within the cycle: the shape's points whose
// phase, counted from the start, lies within the span.
std::vector<PitchPoint> renderConstantSpeedFrom (const PitchLfo& lfo, const LfoSampler& sampler,
                                                 const PhaseTable& table, double totalPhase)
{
    constexpr double tolerance = 0.001;
    const double start = lfo.startPhase;
    const double timeScale = sampler.spanWidth() / lfo.cy;

    std::vector<PitchPoint> points;
    int hint = 0;
    for (double c = 0.0; c - start <= totalPhase + tolerance && points.size() < maxConstantPoints; c += 1.0)
        for (size_t j = 0; j < lfo.SP.size(); ++j)
        {
            const auto& sp = lfo.SP[j];
            const double phase = c + sp.t - start;
            // The first point of a cycle is the last of the one before.
            if ((j == 0 && c > 0) || phase < -tolerance || phase > totalPhase + tolerance)
                continue;
            points.push_back (shapePoint (lfo, sp, sampler.at (table.spanTimeOf (phase, hint)), timeScale));
        }

    return points;
}

// Turns the oscillation across the line from (t0, p0) to (t1, p1), in a space
// where a semitone is a quarter of the note.
void rotateAcrossLine (std::vector<PitchPoint>& points, const PitchLfo& lfo)
{
    const double width = lfo.t1 - lfo.t0;
    const double angle = std::atan2 ((lfo.p1 - lfo.p0) * perpValueScale, width);
    const double c = std::cos (angle);
    const double s = std::sin (angle);
    const double unscale = 1.0 / perpValueScale;

    for (auto& p : points)
    {
        const double dx = p.t - lfo.t0;
        const double dy = (p.v - lfo.p0) * perpValueScale;
        p.t = lfo.t0 + dx * c - dy * s;
        p.v = lfo.p0 + unscale * (dy * c + dx * s);

        const double ix = p.hix, iy = p.hiy, ox = p.hox, oy = p.hoy;
        p.hix = ix * c - perpValueScale * iy * s;
        p.hiy = unscale * (perpValueScale * iy * c + ix * s);
        p.hox = ox * c - perpValueScale * oy * s;
        p.hoy = unscale * (perpValueScale * oy * c + ox * s);
    }
}

// A short LFO whose last point has almost swung back to p0 would end on a
// tiny hook; drop that point.
void trimShortEnding (std::vector<PitchPoint>& points, const PitchLfo& lfo, double totalPhase)
{
    if (points.size() <= 2 || totalPhase >= 1.0)
        return;

    const double last = std::abs (points.back().v - lfo.p0);
    const double before = std::abs (points[points.size() - 2].v - lfo.p0);
    if (last < 0.5 * before)
        points.pop_back();
}

void dropNearDuplicates (std::vector<PitchPoint>& points)
{
    if (points.size() <= 2)
        return;

    size_t kept = 1;
    for (size_t i = 1; i < points.size(); ++i)
        if (std::abs (points[i].t - points[kept - 1].t) > 1.0e-6)
            points[kept++] = points[i];
    points.resize (kept);
}
} // namespace

std::vector<PitchPoint> renderLfoPoints (const PitchLfo& lfo, LfoBaseFunction base)
{
    // Written as negations so that NaN read from a damaged sketch also exits.
    if (! (lfo.cy >= 0.05) || ! std::isfinite (lfo.cy) || ! (lfo.t1 > lfo.t0) || ! (lfo.dp >= 0.001) || lfo.SP.empty())
        return {};

    const bool constant = hasConstantSpeed (lfo.EP);
    const PhaseTable table (lfo.EP, constant ? constantTableSteps : varyingTableSteps, lfo.cy);
    const double totalPhase = std::min (table.mean() * lfo.cy, lfo.cy);
    const LfoSampler sampler (lfo, base);

    auto points = ! constant ? renderVaryingSpeed (lfo, sampler, table, totalPhase)
                  : lfo.startPhase > 0.0 ? renderConstantSpeedFrom (lfo, sampler, table, totalPhase)
                                         : renderConstantSpeed (lfo, sampler, table, totalPhase);

    if (lfo.perp && sampler.spanWidth() > 0.001)
        rotateAcrossLine (points, lfo);

    trimShortEnding (points, lfo, totalPhase);
    dropNearDuplicates (points);
    return points;
}

double reversedLfoStartPhase (double startPhase, double cycles, const std::vector<PitchPoint>& speed)
{
    if (! (cycles >= 0.05) || ! std::isfinite (cycles))
        return startPhase;
    const bool constant = hasConstantSpeed (speed);
    const PhaseTable table (speed, constant ? constantTableSteps : varyingTableSteps, cycles);
    const double totalPhase = std::min (table.mean() * cycles, cycles);
    // Read backwards, the shape mirrored runs from the mirror of the phase
    // the LFO ended on.
    const double phase = fractionalPart (-(startPhase + totalPhase));
    return phase > 1.0 - 1.0e-9 ? 0.0 : phase;
}
