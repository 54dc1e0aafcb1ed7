/*
 * Cuts one note into two. splitNoteData refuses cuts too near either end and builds both parts
 * with partOf. For the pitch curve and each lane, it reads the curve's value at the cut and hands
 * the points to shareCurve. shareCurve re-times them into each part's own 0..1 and pins both parts
 * to that value where they meet.
 */
#include "engine/NoteSplitting.h"

#include <algorithm>

#include "engine/CurveEvaluation.h"
#include "engine/NoteEdits.h"

namespace
{
// Points within this fraction of the cut go to neither part, since each part gets its own meeting
// point there.
constexpr double cutMargin = 0.001;
constexpr double endMargin = 0.999;

// The pitch curve at c with handles ignored, rising from an implicit (0, 0)
// before its first point.
double pitchValueAtCut (const std::vector<PitchPoint>& points, double c)
{
    if (points.empty())
        return 0.0;

    const auto& first = points.front();
    // Before the first point the curve rises from (0, 0): with a first point at t 0.5, v 2, a cut
    // at 0.25 reads 1. A first point near t 0 is read as its own value, avoiding a near-zero
    // divide.
    if (c <= first.t)
        return first.t < 1.0e-4 ? first.v : first.v * c / first.t;

    if (c >= points.back().t)
        return points.back().v;

    for (size_t k = 0; k + 1 < points.size(); ++k)
    {
        const auto& a = points[k];
        const auto& b = points[k + 1];
        if (a.t <= c && c <= b.t)
            return b.t - a.t < 1.0e-4 ? a.v : a.v + (b.v - a.v) * (c - a.t) / (b.t - a.t);
    }

    return 0.0;
}

PitchPoint rescaled (PitchPoint p, double offset, double span)
{
    // A cut at 0.5 sends a right-part point at 0.75 to (0.75 - 0.5) / 0.5 = 0.5; handle x offsets
    // scale by the same span.
    p.t = (p.t - offset) / span;
    p.hix /= span;
    p.hox /= span;
    return p;
}

// Shares one curve out between the parts; both meet at `meetValue`.
void shareCurve (const std::vector<PitchPoint>& source, double c, double meetValue,
                 std::vector<PitchPoint>& left, std::vector<PitchPoint>& right)
{
    left.clear();
    right.clear();
    if (source.empty())
        return;

    for (const auto& p : source)
    {
        if (p.t < c - cutMargin)
            left.push_back (rescaled (p, 0.0, c));
        else if (p.t > c + cutMargin)
            right.push_back (rescaled (p, c, 1.0 - c));
    }

    // Re-timed points landing where the meeting points go are dropped, so each part ends with one
    // point there.
    left.erase (std::remove_if (left.begin(), left.end(),
                                [] (const PitchPoint& p) { return p.t >= endMargin; }),
                left.end());
    right.erase (std::remove_if (right.begin(), right.end(),
                                 [] (const PitchPoint& p) { return p.t <= cutMargin; }),
                 right.end());
    left.push_back ({ 1.0, meetValue });
    right.push_back ({ 0.0, meetValue });
    sortByTime (left);
    sortByTime (right);
}

NoteData partOf (const NoteData& source, double start, double length)
{
    // Curves, LFO items, chop and id stay at their defaults; splitNoteData fills the curves
    // afterwards.
    NoteData part;
    part.noteNumber = source.noteNumber;
    part.startBeat = start;
    part.lengthBeats = length;
    part.velocity = source.velocity;
    part.releaseVelocity = source.releaseVelocity;
    part.ghosted = source.ghosted;
    part.hasColour = source.hasColour;
    part.colA = source.colA;
    part.colB = source.colB;
    part.lineW = source.lineW;
    part.hasPointColour = source.hasPointColour;
    part.ptCol = source.ptCol;
    part.prEd = source.prEd;
    part.slEd = source.slEd;
    part.paEd = source.paEd;
    return part;
}
} // namespace

bool splitNoteData (const NoteData& source, double beat, NoteData& left, NoteData& right)
{
    const double start = source.startBeat;
    const double length = source.lengthBeats;
    // For any note no longer than 0.02 beats this always refuses, and otherwise keeps c strictly
    // inside 0..1, so the division below never meets a zero length.
    if (beat <= start + minSplitPartBeats || beat >= start + length - minSplitPartBeats)
        return false;

    // A note at beat 4 lasting 2, cut at beat 5, gives c = 0.5, a left part 4..5 and a right part
    // 5..6.
    const double c = (beat - start) / length;
    left = partOf (source, start, beat - start);
    right = partOf (source, beat, start + length - beat);

    shareCurve (source.pitchPoints, c, pitchValueAtCut (source.pitchPoints, c),
                left.pitchPoints, right.pitchPoints);

    // Lanes have no implicit start: they hold their end values.
    for (auto lane : allLanes)
    {
        const auto& points = laneOf (source, lane);
        shareCurve (points, c, evaluateLinearCurve (points, c),
                    laneOf (left, lane), laneOf (right, lane));
    }

    return true;
}
