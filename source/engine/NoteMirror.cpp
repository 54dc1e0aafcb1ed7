#include "engine/NoteMirror.h"

#include <algorithm>

#include "generators/LfoRenderer.h"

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

// The shape, depth and speed curves run over the LFO's own span, so they
// are reversed with it: the LFO rendered again from them after a later edit
// is the mirrored one, not the original laid over the mirrored span.
template <typename Lfo>
void reverseSpan (Lfo& lfo)
{
    const auto t0 = lfo.t0;
    lfo.t0 = 1.0 - lfo.t1;
    lfo.t1 = 1.0 - t0;
}

void reverseLfo (PitchLfo& lfo)
{
    lfo.startPhase = reversedLfoStartPhase (lfo.startPhase, lfo.cy, lfo.EP);
    reverseSpan (lfo);
    std::swap (lfo.p0, lfo.p1);
    for (auto* curve : { &lfo.SP, &lfo.DP, &lfo.EP, &lfo.GP })
        reverseCurve (*curve);
}

// The anchor indices name lane points, whose order the reversal turns round.
int mirroredIndex (int index, size_t pointCount) noexcept
{
    return index >= 0 && (size_t) index < pointCount ? (int) pointCount - 1 - index : -1;
}

void reverseExprLfo (ExprLfo& lfo, size_t lanePointCount)
{
    lfo.startPhase = reversedLfoStartPhase (lfo.startPhase, lfo.cy, lfo.EEP);
    reverseSpan (lfo);
    std::swap (lfo.v0, lfo.v1);
    const auto ai0 = lfo.ai0;
    lfo.ai0 = mirroredIndex (lfo.ai1, lanePointCount);
    lfo.ai1 = mirroredIndex (ai0, lanePointCount);
    for (auto* curve : { &lfo.ESP, &lfo.EDP, &lfo.EEP, &lfo.EAP })
        reverseCurve (*curve);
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
        for (auto& lfo : n.exprLfos)
            reverseExprLfo (lfo, laneOf (n, lfo.lane).size());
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
            // The shape swings the other way; depth and speed are sizes and
            // rates, which a flip in pitch leaves as they are.
            for (auto* curve : { &lfo.SP, &lfo.GP })
                for (auto& p : *curve)
                    negate (p);
        }
    }
}
