#include "engine/ChopSlicing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/CurveEvaluation.h"

namespace
{
constexpr double minSliceSpan = 0.005;
constexpr double laneEdgeMargin = 0.001;

// A chop curve read at a slice's midpoint: straight segments, the end values
// held outside the points, 1.0 when the points are out of order. A segment
// shorter than `shortSegment` reads its left value (the velocity curve also
// takes a segment exactly that long as short).
double chopCurveAt (const std::vector<PitchPoint>& points, double m, bool shortIncludesEqual)
{
    if (m <= points.front().t)
        return points.front().v;
    if (m >= points.back().t)
        return points.back().v;

    for (size_t k = 0; k + 1 < points.size(); ++k)
    {
        const auto& a = points[k];
        const auto& b = points[k + 1];
        if (a.t <= m && m <= b.t)
        {
            const double span = b.t - a.t;
            if (span < 1.0e-4 || (shortIncludesEqual && span <= 1.0e-4))
                return a.v;
            return a.v + (b.v - a.v) * (m - a.t) / span;
        }
    }

    return 1.0;
}

double gapFactorOf (const ChopSettings& chop, double m)
{
    if (chop.CGP.size() < 2)
        return chop.gap;

    return std::clamp (chopCurveAt (chop.CGP, m, false), 0.0, 1.0) * chop.gap;
}

int sliceVelocity (const NoteData& parent, double m)
{
    if (parent.chop.CVP.empty())
        return parent.velocity;

    const double f = std::clamp (chopCurveAt (parent.chop.CVP, m, true), 0.0, 1.0);
    return std::clamp ((int) std::round (parent.velocity * f), 1, 127);
}

void giveSlicePitch (const NoteData& parent, double s, double len, NoteData& slice)
{
    if (parent.pitchPoints.empty() && parent.pitchLfos.empty())
        return;

    if (! parent.chop.curve)
    {
        slice.pitchPoints = { { 0.0, parent.pitchOffsetAt (s) },
                              { 1.0, parent.pitchOffsetAt (s + len) } };
        return;
    }

    const int n = std::clamp ((int) (len * 128.0), 8, 256);
    slice.pitchPoints.reserve ((size_t) n + 1);
    for (int j = 0; j <= n; ++j)
    {
        const double x = (double) j / n;
        slice.pitchPoints.push_back ({ x, parent.pitchOffsetAt (s + x * len) });
    }
}

// Steps shared by rendering and baking; false when the range is too short to
// leave a slice after its gap.
bool makeSlice (const NoteData& parent, ChopRange range, NoteData& slice, double& sliceLen)
{
    if (range.e - range.s < minSliceSpan)
        return false;

    const double m = (range.s + range.e) * 0.5;
    const double len = (range.e - range.s) * (1.0 - gapFactorOf (parent.chop, m));
    if (len < minSliceSpan)
        return false;

    slice = NoteData();
    slice.noteNumber = parent.noteNumber;
    slice.startBeat = parent.startBeat + range.s * parent.lengthBeats;
    slice.lengthBeats = len * parent.lengthBeats;
    slice.velocity = sliceVelocity (parent, m);
    giveSlicePitch (parent, range.s, len, slice);
    sliceLen = len;
    return true;
}

std::vector<PitchPoint> sliceLane (const std::vector<PitchPoint>& lane, double s, double len)
{
    std::vector<PitchPoint> out;
    if (lane.empty())
        return out;

    const double end = s + len;
    out.push_back ({ 0.0, evaluateLinearCurve (lane, s) });
    for (const auto& p : lane)
        if (p.t > s + laneEdgeMargin && p.t < end - laneEdgeMargin)
            out.push_back ({ std::clamp ((p.t - s) / len, 0.0, 1.0), p.v });
    out.push_back ({ 1.0, evaluateLinearCurve (lane, end) });
    return out;
}

void appendRenderSlices (const NoteData& parent, const std::vector<ChopRange>& ranges,
                         std::vector<NoteData>& out)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        NoteData slice;
        double len = 0.0;
        if (! makeSlice (parent, ranges[i], slice, len))
            continue;

        const double s = ranges[i].s;
        slice.ghosted = parent.ghosted;
        slice.releaseVelocity = parent.releaseVelocity;
        // Derived from the parent and the range number only, so the renderer
        // sees the same voice id for a slice in every block.
        slice.id = chopSliceId (parent.id, (int) i);
        slice.pressurePoints = sliceLane (parent.pressurePoints, s, len);
        slice.slidePoints = sliceLane (parent.slidePoints, s, len);
        slice.panPoints = sliceLane (parent.panPoints, s, len);
        slice.prEd = parent.prEd;
        slice.slEd = parent.slEd;
        slice.paEd = parent.paEd;
        out.push_back (std::move (slice));
    }
}
} // namespace

std::vector<ChopRange> chopRangesOf (const NoteData& note)
{
    const auto& chop = note.chop;
    std::vector<ChopRange> ranges;

    if (chop.mode > 0 && ! chop.CRG.empty())
        ranges = chop.CRG;
    else
        for (size_t k = 0; k + 1 < chop.CSlice.size(); ++k)
            ranges.push_back ({ chop.CSlice[k], chop.CSlice[k + 1] });

    if (ranges.size() > (size_t) maxChopRanges)
        ranges.resize ((size_t) maxChopRanges);

    return ranges;
}

std::vector<NoteData> expandChoppedNotes (const std::vector<NoteData>& notes)
{
    std::vector<NoteData> out;
    out.reserve (notes.size() * 2);

    for (const auto& note : notes)
    {
        const auto ranges = note.hasChop ? chopRangesOf (note) : std::vector<ChopRange>();
        if (ranges.empty())
            out.push_back (note);
        else
            appendRenderSlices (note, ranges, out);
    }

    return out;
}

void appendPlayedSlices (const NoteData& note, const std::vector<ChopRange>& ranges, std::vector<NoteData>& out)
{
    appendRenderSlices (note, ranges, out);
}

std::vector<NoteData> bakedChopSlices (const NoteData& note)
{
    std::vector<NoteData> out;
    for (const auto& range : chopRangesOf (note))
    {
        NoteData slice;
        double len = 0.0;
        if (! makeSlice (note, range, slice, len))
            continue;

        keepLookOfNote (note, slice);
        out.push_back (std::move (slice));
    }

    return out;
}

int chopSliceId (int noteId, int index) noexcept
{
    // The note store renumbers from 1 with every new sketch, so ids beyond
    // the plain formula's reach mean a very long session: wrap them into the
    // negative range rather than overflow into a note's id.
    constexpr std::int64_t range = std::numeric_limits<int>::max();
    const auto key = (std::int64_t) noteId * maxChopRanges + index;
    return (int) (-1 - ((key % range) + range) % range);
}

void keepLookOfNote (const NoteData& note, NoteData& slice) noexcept
{
    slice.ghosted = note.ghosted;
    slice.hasColour = note.hasColour;
    slice.colA = note.colA;
    slice.colB = note.colB;
    slice.hasPointColour = note.hasPointColour;
    slice.ptCol = note.ptCol;
    slice.lineW = note.lineW;
}
