/*
 * Computes, without touching the store, what dragging a note's first or last pitch point to a
 * fraction t does to the note. stretchByPoint sends the last point to moveEnd and the first to
 * moveStart when t leaves [0, 0.01]. Any other case gets Kind::none with the note unchanged. Both
 * helpers recompute each point's t so it keeps its beat, scale handle x by old over new length,
 * and drop points the moved end passes.
 */
#include "pianoroll/input/PitchPointStretch.h"

#include <algorithm>

namespace
{
constexpr double shortest = 1.0 / 64.0;

// Handles are fractions of the note, so a longer note needs shorter ones
// to keep their length in beats.
void scaleHandles (PitchPoint& point, double factor)
{
    point.hix *= factor;
    point.hox *= factor;
}

double handleFactor (double oldLength, double newLength)
{
    // Lengths near zero leave handles unscaled rather than dividing by them. Example: a note going
    // from 2 beats to 4 gives 0.5, halving the handle fractions.
    return oldLength <= 0.0001 ? 1.0 : oldLength / newLength;
}

PointStretch moveEnd (const NoteData& note, int index, double t, double v)
{
    const auto start = note.startBeat;
    const auto length = note.lengthBeats;
    const bool past = t > 1.0;
    // Example: with start 4 and length 2, t 1.5 gives newLength 3, and t 0.2 gives max(1/64, 0.4)
    // = 0.4.
    const auto newLength = past ? std::max (start + shortest, start + t * length) - start : std::max (shortest, t * length);
    const auto factor = handleFactor (length, newLength);

    PointStretch result { PointStretch::Kind::endMoved, start, newLength, {}, -1 };
    for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
    {
        auto point = note.pitchPoints[(size_t) i];
        scaleHandles (point, factor);
        if (i == index)
        {
            point.t = 1.0;
            point.v = v;
            result.draggedIndex = (int) result.points.size();
        }
        else
        {
            // Keeps the point's beat. With start 4, length 2 and newLength 3, t 0.5 (beat 5)
            // becomes 1/3.
            const auto newT = (start + point.t * length - start) / newLength;
            // When shrinking, points at or past the new end are dropped. The rest stay below
            // 0.999, so none lands on the dragged point at 1.
            if (! past && newT > 0.999)
                continue;
            point.t = std::clamp (newT, 0.0, 0.999);
        }
        result.points.push_back (point);
    }
    return result;
}

PointStretch moveStart (const NoteData& note, double t, double v)
{
    const auto start = note.startBeat;
    const auto length = note.lengthBeats;
    const bool before = t < 0.0;
    // Before the note (t < 0) the start moves left, not below beat 0, and the end stays put.
    // Inside the note, the start moves right but leaves at least 1/64 beat. Example: start 4,
    // length 2, t -0.5 gives newStart 3 and newLength 3; t 0.25 gives newStart 4.5 and newLength
    // 1.5.
    const auto newStart = before ? std::max (0.0, start + t * length) : start + length - std::max (shortest, length - t * length);
    const auto newLength = before ? std::max (shortest, start + length - newStart) : std::max (shortest, length - t * length);
    const auto factor = handleFactor (length, newLength);

    PointStretch result { PointStretch::Kind::startMoved, newStart, newLength, {}, 0 };
    const auto count = (int) note.pitchPoints.size();
    for (int i = 0; i < count; ++i)
    {
        auto point = note.pitchPoints[(size_t) i];
        if (i == 0)
        {
            // The first point's handles are scaled only when the note grows; trimming leaves them
            // as they were.
            if (before)
                scaleHandles (point, factor);
            point.t = 0.0;
            point.v = v;
            result.points.push_back (point);
            continue;
        }
        const auto newT = (start + point.t * length - newStart) / newLength;
        const bool isLast = i == count - 1;
        // Trimming drops points the new start passes. Growing drops any point other than the last
        // that lands at the very end. The last point always stays.
        if ((before && ! isLast && newT > 0.999) || (! before && newT < 0.001))
            continue;
        scaleHandles (point, factor);
        point.t = std::clamp (newT, 0.001, 1.0);
        result.points.push_back (point);
    }
    return result;
}
} // namespace

PointStretch stretchByPoint (const NoteData& note, int index, double t, double v)
{
    const auto count = (int) note.pitchPoints.size();
    // An out-of-range index or a note without length yields Kind::none with the note's own values.
    if (index < 0 || index >= count || note.lengthBeats <= 0.0)
        return { PointStretch::Kind::none, note.startBeat, note.lengthBeats, note.pitchPoints, index };
    if (index == count - 1)
        return moveEnd (note, index, t, v);
    // A first point held within the first 1% of the note counts as an ordinary move, so the note's
    // start only follows once the point leaves that band.
    if (index == 0 && (t < 0.0 || t > 0.01))
        return moveStart (note, t, v);
    return { PointStretch::Kind::none, note.startBeat, note.lengthBeats, note.pitchPoints, index };
}
