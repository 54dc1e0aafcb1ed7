/*
 * Builds detuned unison copies of a note. computeUnisonOffsets spreads semitone offsets over
 * -detune..+detune, and makeUnisonVoices copies the source once per offset and moves each copy's
 * pitch curve and pitch LFOs by that offset. The whole offset is added when there is no depth
 * curve or the offset is about zero. Otherwise shiftByDepth scales the offset by the clamped depth
 * at each point and inserts depth points.
 */
#include "generators/UnisonVoices.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveEvaluation.h"

namespace
{
double depthAt (double value) { return std::clamp (value, 0.0, 1.0); }

// A depth point turned into a pitch point of a voice offset by `offset`;
// its handles scale with the offset so the shape between points keeps.
PitchPoint scaledDepthPoint (const PitchPoint& d, double offset, double base)
{
    PitchPoint p;
    p.t = d.t;
    p.v = depthAt (d.v) * offset + base;
    if (d.hasHandles())
    {
        p.hix = d.hix;
        p.hox = d.hox;
        p.hiy = d.hiy * offset;
        p.hoy = d.hoy * offset;
        p.broken = d.broken;
    }
    return p;
}

void shiftPlainly (std::vector<PitchPoint>& curve, double offset)
{
    // An empty curve becomes a flat line from t 0 to 1 at the offset, so even the centre voice
    // gains a two-point curve at 0.
    if (curve.empty())
    {
        PitchPoint a, b;
        a.t = 0.0;
        b.t = 1.0;
        a.v = b.v = offset;
        curve = { a, b };
        return;
    }
    for (auto& p : curve)
        p.v += offset;
}

void shiftByDepth (std::vector<PitchPoint>& curve, const std::vector<PitchPoint>& depth, double offset)
{
    if (curve.empty())
    {
        for (const auto& d : depth)
            curve.push_back (scaledDepthPoint (d, offset, 0.0));
        return;
    }
    // The unshifted copy lets an inserted point sit on the note's original pitch at its time plus
    // its own scaled depth.
    const auto own = curve;
    for (auto& p : curve)
        p.v += depthAt (evaluatePitchCurve (depth, p.t)) * offset;
    for (const auto& d : depth)
    {
        // End points are skipped, and so is a depth point within 0.005 of any point already in the
        // curve, including one inserted just before.
        if (d.t <= 0.001 || d.t >= 0.999)
            continue;
        const bool crowded = std::any_of (curve.begin(), curve.end(),
                                          [&d] (const PitchPoint& p) { return std::abs (p.t - d.t) < 0.005; });
        if (! crowded)
            curve.push_back (scaledDepthPoint (d, offset, evaluatePitchCurve (own, d.t)));
    }
    // Inserted points were appended at the back, so the curve is re-sorted by time.
    std::stable_sort (curve.begin(), curve.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
}

void shiftLfos (NoteData& note, double offset)
{
    for (auto& lfo : note.pitchLfos)
    {
        lfo.p0 += offset;
        lfo.p1 += offset;
        for (auto& p : lfo.GP)
            p.v += offset;
    }
}
} // namespace

std::vector<double> computeUnisonOffsets (int voices, double detune)
{
    std::vector<double> offsets;
    if (voices < 2)
        return offsets;
    if (voices % 2 == 1)
    {
        // Odd count: c steps on each side, so 5 voices at detune 0.2 give -0.2, -0.1, 0, 0.1, 0.2.
        const int c = (voices - 1) / 2;
        for (int k = c; k >= 1; --k)
            offsets.push_back (-detune * ((double) k / c));
        offsets.push_back (0.0);
        for (int k = 1; k <= c; ++k)
            offsets.push_back (((double) k / c) * detune);
        return offsets;
    }
    // Even count: odd multiples of detune/(voices-1), so 4 voices at 0.3 give -0.3, -0.1, 0.1,
    // 0.3.
    const double b = voices - 1;
    for (int k = voices / 2; k >= 1; --k)
        offsets.push_back (-detune * ((2 * k - 1) / b));
    for (int k = 1; k <= voices / 2; ++k)
        offsets.push_back (((2 * k - 1) / b) * detune);
    return offsets;
}

std::vector<NoteData> makeUnisonVoices (const NoteData& source, int voices, double detune,
                                        const std::vector<PitchPoint>& depth)
{
    std::vector<NoteData> result;
    if (voices < 2 || detune < 0.0001)
        return result;
    for (const double offset : computeUnisonOffsets (voices, detune))
    {
        auto voice = source;
        if (depth.empty() || std::abs (offset) < 0.0001)
            shiftPlainly (voice.pitchPoints, offset);
        else
            shiftByDepth (voice.pitchPoints, depth, offset);
        shiftLfos (voice, offset);
        result.push_back (std::move (voice));
    }
    return result;
}
