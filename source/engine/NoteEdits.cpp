/*
 * Edits one note in place. Curve and lane times are fractions 0..1 of the note's length, so
 * resizing and trimming pass every time through a map lambda in remapTimes, which also scales the
 * handles' x offsets so that points keep their beats. Pitch values are semitones relative to the
 * note number, which lets absorbStartBendInto move a whole-semitone offset from one to the other.
 * The LFO helpers replace any overlapping item with the new one.
 */
#include "engine/NoteEdits.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveEvaluation.h"

namespace
{
constexpr double neighbourGap = 0.001;
// Below this old length the ratio to the new one would squash every point towards t 0, so the
// curves are left as they are and only the length changes.
constexpr double minRemappableLength = 1.0e-4;
constexpr double lfoBakeMargin = 1.0e-4;

// Handle x offsets are in the same 0..1 units as t, so a factor of oldLength / newLength keeps
// their length in beats; values and handle y are not touched.
template <typename MapTime>
void remapTimes (std::vector<PitchPoint>& points, MapTime map, double handleFactor)
{
    for (auto& p : points)
    {
        p.t = map (p.t);
        p.hix *= handleFactor;
        p.hox *= handleFactor;
    }
}

// Pitch LFO spans and their own curves follow the note's pitch curve.
template <typename MapTime>
void remapPitchLfos (std::vector<PitchLfo>& lfos, MapTime map, double handleFactor)
{
    for (auto& lfo : lfos)
    {
        lfo.t0 = map (lfo.t0);
        lfo.t1 = map (lfo.t1);
        remapTimes (lfo.GP, map, handleFactor);
    }
}

template <typename Item>
bool spansOverlap (const Item& a, const Item& b)
{
    // Strict comparisons: spans that only touch, with a.t1 == b.t0, do not overlap.
    return a.t0 < b.t1 && a.t1 > b.t0;
}
} // namespace

std::vector<PitchPoint> defaultLanePoints (Lane lane)
{
    const double v = emptyLaneValue (lane);
    return { { 0.0, v }, { 1.0, v } };
}

void giveEmptyLanesDefaults (NoteData& note)
{
    for (auto lane : allLanes)
        if (laneOf (note, lane).empty())
            laneOf (note, lane) = defaultLanePoints (lane);
}

void sortByTime (std::vector<PitchPoint>& points)
{
    std::stable_sort (points.begin(), points.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
}

bool isValidIndex (const std::vector<PitchPoint>& points, int index)
{
    return index >= 0 && (size_t) index < points.size();
}

double clampBetweenNeighbours (const std::vector<PitchPoint>& points, int index, double t)
{
    // index must be valid; it is not checked here. Example: neighbours at 0.3 and 0.5 bound t to
    // 0.301..0.499, so 0.6 becomes 0.499; the first and last points are bounded by 0 and 1 with no
    // gap.
    const auto i = (size_t) index;
    const double lower = i == 0 ? 0.0 : points[i - 1].t + neighbourGap;
    const double upper = i + 1 == points.size() ? 1.0 : points[i + 1].t - neighbourGap;
    return std::max (lower, std::min (t, upper));
}

void resizeKeepingBeats (NoteData& note, double lengthBeats)
{
    // A NaN length fails the comparison and also becomes the minimum.
    const double newLength = lengthBeats > minNoteLengthBeats ? lengthBeats : minNoteLengthBeats;
    const double oldLength = note.lengthBeats;

    if (oldLength > minRemappableLength)
    {
        // Example: old 2 beats, new 4: r is 0.5, and a point at t 0.8 (beat 1.6) moves to 0.4,
        // still beat 1.6. When shrinking, points past the new end clamp to 1.
        const double r = oldLength / newLength;
        const auto map = [r] (double x) { return std::clamp (x * r, 0.0, 1.0); };
        remapTimes (note.pitchPoints, map, r);

        for (auto lane : allLanes)
        {
            // Flagged lanes keep their beats with unscaled handles; the others become flat again
            // across the whole new length.
            if (laneEditedFlagOf (note, lane))
                remapTimes (laneOf (note, lane), map, 1.0);
            else
                laneOf (note, lane) = defaultLanePoints (lane);
        }

        remapPitchLfos (note.pitchLfos, map, r);
    }

    note.lengthBeats = newLength;
}

void trimKeepingBeats (NoteData& note, double startBeat, double lengthBeats)
{
    const double newStart = startBeat > 0.0 ? startBeat : 0.0;
    const double newLength = lengthBeats > minNoteLengthBeats ? lengthBeats : minNoteLengthBeats;
    const double oldLength = note.lengthBeats;
    const double oldStart = note.startBeat;

    if (oldLength > minRemappableLength)
    {
        const double e = oldLength / newLength;
        const auto map = [&] (double x)
        {
            // The point's old beat offset, shifted to the new start, as a fraction of the new
            // length. Example: a note at beat 4, 2 beats long, trimmed to start 5 and length 1: t
            // 0.75 (beat 5.5) maps to (1.5 + 4 - 5) / 1 = 0.5; points before beat 5 clamp to 0.
            return std::clamp ((oldLength * x + oldStart - newStart) / newLength, 0.0, 1.0);
        };

        remapTimes (note.pitchPoints, map, e);
        // Unlike resizing, every lane is remapped, edited or not.
        for (auto lane : allLanes)
            remapTimes (laneOf (note, lane), map, 1.0);

        remapPitchLfos (note.pitchLfos, map, e);
    }

    note.startBeat = newStart;
    note.lengthBeats = newLength;
}

bool absorbStartBendInto (NoteData& note)
{
    if (note.pitchPoints.empty())
        return false;

    // std::round takes halves away from zero: -2.5 moves the note down by 3.
    const int k = (int) std::round (evaluatePitchCurve (note.pitchPoints, 0.0));
    // A start value under half a semitone from zero leaves the note as it is.
    if (k == 0)
        return false;

    // Example: a start value of 2.4 gives k 2: note 60 becomes 62 and the curve then starts at
    // 0.4.
    const int n = note.noteNumber + k;
    // A move out of the range 0..127 is refused before anything changes.
    if (n < 0 || n > 127)
        return false;

    note.noteNumber = n;
    // Shifting every value by k keeps noteNumber plus value the same along the whole curve.
    for (auto& p : note.pitchPoints)
        p.v -= k;

    for (auto& lfo : note.pitchLfos)
    {
        for (auto& p : lfo.GP)
            p.v -= k;
        lfo.p0 -= k;
        lfo.p1 -= k;
    }

    return true;
}

int mergePitchPointsOf (NoteData& note, std::vector<int> indices)
{
    // Callers build the list from a selection: sort it and drop repeats, so
    // that erasing from the back never runs past the end of the curve.
    std::sort (indices.begin(), indices.end());
    indices.erase (std::unique (indices.begin(), indices.end()), indices.end());

    auto& points = note.pitchPoints;
    // With the list sorted, checking its two ends checks every index.
    if (indices.size() < 2 || ! isValidIndex (points, indices.front())
        || ! isValidIndex (points, indices.back()))
        return -1;

    double sumT = 0.0, sumV = 0.0;
    for (int i : indices)
    {
        sumT += points[(size_t) i].t;
        sumV += points[(size_t) i].v;
    }
    // Example: points (0.2, 1) and (0.4, 3) become one at (0.3, 2).
    const double mt = sumT / (double) indices.size();
    const double mv = sumV / (double) indices.size();

    // Erasing from the back keeps the smaller indices naming the same points.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        points.erase (points.begin() + *it);

    // k ends one past the last remaining point at or before mt, so on a sorted curve the new point
    // goes after any equal time.
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].t <= mt)
            k = i + 1;

    points.insert (points.begin() + (std::ptrdiff_t) k, PitchPoint { mt, mv });
    return (int) k;
}

bool bakePitchLfoOf (NoteData& note, int index)
{
    if (index < 0 || (size_t) index >= note.pitchLfos.size())
        return false;

    const auto& lfo = note.pitchLfos[(size_t) index];
    if (! lfo.GP.empty())
    {
        std::vector<PitchPoint> curve;
        // GP times share the note's 0..1 frame, as the remaps show, so the new curve is the pitch
        // points before and after the widened span with GP in between.
        for (const auto& p : note.pitchPoints)
            if (p.t < lfo.t0 - lfoBakeMargin)
                curve.push_back (p);
        curve.insert (curve.end(), lfo.GP.begin(), lfo.GP.end());
        for (const auto& p : note.pitchPoints)
            if (p.t > lfo.t1 + lfoBakeMargin)
                curve.push_back (p);

        // GP need not be sorted, so the joined curve is sorted again.
        sortByTime (curve);
        note.pitchPoints = std::move (curve);
    }

    // lfo refers into pitchLfos, so the erase must come after its last use.
    note.pitchLfos.erase (note.pitchLfos.begin() + index);
    return true;
}

void putPitchLfo (NoteData& note, const PitchLfo& lfo)
{
    auto& items = note.pitchLfos;
    items.erase (std::remove_if (items.begin(), items.end(),
                                 [&] (const PitchLfo& old) { return spansOverlap (old, lfo); }),
                 items.end());
    items.push_back (lfo);
}

void putExprLfo (NoteData& note, const ExprLfo& lfo)
{
    auto& items = note.exprLfos;
    items.erase (std::remove_if (items.begin(), items.end(),
                                 [&] (const ExprLfo& old)
                                 { return old.lane == lfo.lane && spansOverlap (old, lfo); }),
                 items.end());
    items.push_back (lfo);
}
