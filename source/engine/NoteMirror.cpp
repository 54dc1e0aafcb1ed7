#include "engine/NoteMirror.h"

#include <algorithm>

namespace
{
PitchPoint reversed (const PitchPoint& p) noexcept
{
    PitchPoint r = p;
    r.t = 1.0 - p.t;
    r.hix = -p.hox;
    r.hiy = p.hoy;
    r.hox = -p.hix;
    r.hoy = p.hiy;
    return r;
}

void reverseCurve (std::vector<PitchPoint>& curve)
{
    for (auto& p : curve)
        p = reversed (p);
    std::stable_sort (curve.begin(), curve.end(), [] (const auto& a, const auto& b) { return a.t < b.t; });
}

// An LFO keeps its shape (one cycle, depth and speed are over its own span)
// but its span and the points rendered in note time move to the mirror.
void reverseLfo (PitchLfo& lfo)
{
    const auto t0 = lfo.t0;
    lfo.t0 = 1.0 - lfo.t1;
    lfo.t1 = 1.0 - t0;
    std::swap (lfo.p0, lfo.p1);
    reverseCurve (lfo.GP);
}

void reverseChop (ChopSettings& chop)
{
    for (auto& s : chop.CSlice)
        s = 1.0 - s;
    std::sort (chop.CSlice.begin(), chop.CSlice.end());
    for (auto& r : chop.CRG)
        r = { 1.0 - r.e, 1.0 - r.s };
    std::sort (chop.CRG.begin(), chop.CRG.end(), [] (const auto& a, const auto& b) { return a.s < b.s; });
}

void negate (PitchPoint& p) noexcept
{
    p.v = -p.v;
    p.hiy = -p.hiy;
    p.hoy = -p.hoy;
}
} // namespace

void reverseNotes (std::vector<NoteData>& group)
{
    if (group.empty())
        return;
    auto a = 1e9, b = -1e9;
    for (const auto& n : group)
    {
        a = std::min (a, n.startBeat);
        b = std::max (b, n.startBeat + n.lengthBeats);
    }
    for (auto& n : group)
    {
        n.startBeat = std::max (0.0, a + b - n.startBeat - n.lengthBeats);
        for (auto* curve : { &n.pitchPoints, &n.pressurePoints, &n.slidePoints, &n.panPoints })
            reverseCurve (*curve);
        for (auto& lfo : n.pitchLfos)
            reverseLfo (lfo);
        reverseChop (n.chop);
    }
}

void invertNotes (std::vector<NoteData>& group)
{
    if (group.empty())
        return;
    int lo = 127, hi = 0;
    for (const auto& n : group)
    {
        lo = std::min (lo, n.noteNumber);
        hi = std::max (hi, n.noteNumber);
    }
    for (auto& n : group)
    {
        n.noteNumber = std::clamp (lo + hi - n.noteNumber, 0, 127);
        for (auto& p : n.pitchPoints)
            negate (p);
        for (auto& lfo : n.pitchLfos)
        {
            lfo.p0 = -lfo.p0;
            lfo.p1 = -lfo.p1;
            for (auto& p : lfo.GP)
                negate (p);
        }
    }
}
