/*
 * Lays a drawn ramp shape onto a note's pitch curve in one of four ways, which placeRamp picks
 * from extendMidi and atEnd. Each variant builds the new points, start and length. makeRampPoints
 * maps the shape into its share of the note, and squeezed rescales old points when the note grows.
 * placeRamp then sorts the result by t, keeping points of equal t in the order they were made.
 */
#include "generators/RampPlacement.h"

#include <algorithm>

#include "engine/CurveEvaluation.h"
#include "generators/UnitHash.h"

namespace
{
constexpr double shortest = 0.001;   // beats: a shorter note or ramp gets nothing
constexpr double jointMargin = 0.005; // old points this close to the joint give way
constexpr double endSlack = 0.01;     // a curve starting later than this gets a start point

PitchPoint straightPoint (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Maps an old point into a longer note: t and handle widths scale by the old length's share, while
// v and handle heights stay because the pitch is unchanged.
PitchPoint squeezed (PitchPoint p, double scale, double shift)
{
    p.t = p.t * scale + shift;
    p.hix *= scale;
    p.hox *= scale;
    return p;
}

void appendAll (std::vector<PitchPoint>& to, const std::vector<PitchPoint>& from)
{
    to.insert (to.end(), from.begin(), from.end());
}

// Ramp added after the note: the old curve keeps its beats in the front
// part, a straight point holds the old end pitch, the ramp follows.
RampPlacement rampAfter (const std::vector<PitchPoint>& p, double start, double length, const std::vector<PitchPoint>& shape,
                         double amplitude, double handleAmplitude, double time)
{
    // k is the old note's share of the longer note and f the ramp's share. Example: length 1, time
    // 0.25 gives longer 1.25, k 0.8, f 0.2, so the old curve fills 0..0.8 and the ramp fills
    // 0.8..1.
    const double longer = length + time;
    const double k = length / longer, f = time / longer;
    RampPlacement out { {}, start, longer };
    // No curve, or a curve starting late, gets a point at 0 holding its start pitch, so the front
    // of the longer note keeps that pitch.
    if (p.empty() || p.front().t > endSlack)
        out.points.push_back (straightPoint (0.0, evaluatePitchCurve (p, 0.0)));
    for (const auto& point : p)
        out.points.push_back (squeezed (point, k, 0.0));
    const double base = evaluatePitchCurve (p, 1.0);
    // base is the old end pitch; the ramp is offset by it, so a shape value of 0 continues the
    // note's pitch.
    out.points.push_back (straightPoint (k, base));
    appendAll (out.points, makeRampPoints (shape, f, k, amplitude, handleAmplitude, base));
    return out;
}

// Ramp added before the note: the note starts earlier by the ramp time.
RampPlacement rampBefore (const std::vector<PitchPoint>& p, double start, double length, const std::vector<PitchPoint>& shape,
                          double amplitude, double handleAmplitude, double time)
{
    const double longer = length + time;
    const double k = length / longer, f = time / longer;
    // The ramp fills 0..f and is based on the old start pitch; the old points move into f..1, and
    // the note starts earlier by the ramp time.
    RampPlacement out { makeRampPoints (shape, f, 0.0, amplitude, handleAmplitude, evaluatePitchCurve (p, 0.0)),
                        start - time, longer };
    for (const auto& point : p)
        out.points.push_back (squeezed (point, k, f));
    return out;
}

// Ramp over the note's last part.
RampPlacement rampInsideEnd (const std::vector<PitchPoint>& p, double start, double length, const std::vector<PitchPoint>& shape,
                             double amplitude, double handleAmplitude, double time)
{
    // Caps the ramp at the note's whole length, so f is at most 1 and the joint is at least 0.
    // Example: length 2, time 0.5 gives f 0.25 and joint 0.75.
    const double f = std::min (length, time) / length;
    const double joint = 1.0 - f;
    RampPlacement out { {}, start, length };
    for (const auto& point : p)
        if (point.t < joint - jointMargin)
            out.points.push_back (point);
    // Dropping points can leave no start point; a point at 0 then keeps the old start pitch.
    if (out.points.empty() || out.points.front().t > endSlack)
        out.points.insert (out.points.begin(), straightPoint (0.0, evaluatePitchCurve (p, 0.0)));
    // The ramp is based on the old pitch at the joint, so a shape value of 0 meets the curve
    // there.
    appendAll (out.points, makeRampPoints (shape, f, joint, amplitude, handleAmplitude, evaluatePitchCurve (p, joint)));
    return out;
}

// Ramp over the note's first part.
RampPlacement rampInsideStart (const std::vector<PitchPoint>& p, double start, double length, const std::vector<PitchPoint>& shape,
                               double amplitude, double handleAmplitude, double time)
{
    const double f = std::min (length, time) / length;
    // The ramp covers 0..f and is based on the old pitch at f, where the kept old points resume.
    RampPlacement out { makeRampPoints (shape, f, 0.0, amplitude, handleAmplitude, evaluatePitchCurve (p, f)), start, length };
    for (const auto& point : p)
        if (point.t > f + jointMargin)
            out.points.push_back (point);
    // Adds an end point holding the old end pitch when the kept points stop early or none are
    // left.
    if (out.points.empty() || out.points.back().t < 1.0 - endSlack)
        out.points.push_back (straightPoint (1.0, evaluatePitchCurve (p, 1.0)));
    return out;
}
} // namespace

// Example: a shape point at t 0.5, v -1, with fraction 0.2, offset 0.8, amplitude 7 and base 2,
// becomes t 0.9, v -5.
std::vector<PitchPoint> makeRampPoints (const std::vector<PitchPoint>& shape, double fraction, double offset,
                                        double amplitude, double handleAmplitude, double base)
{
    std::vector<PitchPoint> ramp;
    ramp.reserve (shape.size());
    for (const auto& q : shape)
    {
        PitchPoint p;
        p.t = offset + fraction * q.t;
        p.v = amplitude * q.v + base;
        p.hix = fraction * q.hix;
        p.hiy = handleAmplitude * q.hiy;
        p.hox = fraction * q.hox;
        p.hoy = handleAmplitude * q.hoy;
        p.broken = q.broken;
        ramp.push_back (p);
    }
    return ramp;
}

std::optional<RampPlacement> placeRamp (const std::vector<PitchPoint>& points, double start, double length,
                                        const std::vector<PitchPoint>& shape, double amplitude,
                                        double handleAmplitude, const RampPlacementSettings& settings)
{
    const double time = settings.time;
    // Written as negated >= so that a NaN length or time is turned away too.
    if (! (length >= shortest) || ! (time >= shortest) || shape.empty())
        return std::nullopt;

    RampPlacement out;
    if (settings.extendMidi)
        out = settings.atEnd ? rampAfter (points, start, length, shape, amplitude, handleAmplitude, time)
                             : rampBefore (points, start, length, shape, amplitude, handleAmplitude, time);
    else
        out = settings.atEnd ? rampInsideEnd (points, start, length, shape, amplitude, handleAmplitude, time)
                             : rampInsideStart (points, start, length, shape, amplitude, handleAmplitude, time);

    // The variants join their pieces in their own order, and the shape itself need not be sorted,
    // so a single sort orders the whole result.
    std::stable_sort (out.points.begin(), out.points.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    return out;
}

double rampDepthFactor (std::uint32_t key, std::uint32_t seed) noexcept
{
    // Depends only on key and seed; the multiply wraps in 32-bit unsigned arithmetic before the
    // seed is XORed in.
    return unitHash ((key * 0x9E3779B1u) ^ seed);
}

std::vector<PitchPoint> makeRisingRampShape()
{
    // Starts at -1, a full depth below the base, and rises to the base; with the depth as
    // amplitude, the ramp climbs from base minus depth to base.
    return { straightPoint (0.0, -1.0), straightPoint (1.0, 0.0) };
}
