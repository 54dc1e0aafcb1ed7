/*
 * Reads a note's pitch and lane values at a point in time. Absolute beats become fractions of the
 * note's length, clamped to 0..1; the first LFO in list order whose span covers that fraction and
 * has rendered points overrides the curve, otherwise the note's own curve is evaluated. laneOf and
 * laneEditedFlagOf map a lane to its points or its edited flag.
 */
#include "engine/NoteData.h"

#include <algorithm>

#include "engine/CurveEvaluation.h"

namespace
{
constexpr double minNoteLength = 1.0e-4;
} // namespace

double NoteData::pitchOffsetAtBeat (double beat) const noexcept
{
    // Lengths under minNoteLength give no bend, which also keeps the division below from a
    // near-zero divisor.
    if (lengthBeats < minNoteLength)
        return 0.0;

    // Example: for a note starting at beat 4 and two beats long, beat 5 is read at t = 0.5.
    return pitchOffsetAt ((beat - startBeat) / lengthBeats);
}

double NoteData::pitchOffsetAt (double t) const noexcept
{
    t = std::clamp (t, 0.0, 1.0);

    // Rendered LFO points carry note time, so t is passed to them unchanged.
    for (const auto& lfo : pitchLfos)
        if (lfo.t0 <= t && t <= lfo.t1 && ! lfo.GP.empty())
            return evaluatePitchCurve (lfo.GP, t);

    return evaluatePitchCurve (pitchPoints, t);
}

double NoteData::pressureAt (double beat) const noexcept
{
    return laneValueAt (Lane::pressure, beat);
}

double NoteData::slideAt (double beat) const noexcept
{
    return laneValueAt (Lane::slide, beat);
}

double NoteData::panAt (double beat) const noexcept
{
    return laneValueAt (Lane::pan, beat);
}

double NoteData::laneValueAt (Lane lane, double beat) const noexcept
{
    const auto& points = laneOf (*this, lane);

    // A lane with no points and no LFOs returns the lane's empty value without computing t.
    if (points.empty() && exprLfos.empty())
        return emptyLaneValue (lane);

    const double t = std::clamp ((beat - startBeat) / lengthBeats, 0.0, 1.0);

    for (const auto& lfo : exprLfos)
        if (lfo.lane == lane && lfo.t0 <= t && t <= lfo.t1 && ! lfo.EAP.empty())
            return evaluateLaneCurve (lfo.EAP, t);

    return evaluateLaneCurve (points, t);
}

std::vector<PitchPoint>& laneOf (NoteData& note, Lane lane) noexcept
{
    switch (lane)
    {
        case Lane::slide: return note.slidePoints;
        case Lane::pan: return note.panPoints;
        // Pressure falls through to the return after the switch, which also serves any value
        // outside the three named lanes.
        case Lane::pressure: break;
    }
    return note.pressurePoints;
}

const std::vector<PitchPoint>& laneOf (const NoteData& note, Lane lane) noexcept
{
    return laneOf (const_cast<NoteData&> (note), lane);
}

bool& laneEditedFlagOf (NoteData& note, Lane lane) noexcept
{
    switch (lane)
    {
        case Lane::slide: return note.slEd;
        case Lane::pan: return note.paEd;
        case Lane::pressure: break;
    }
    return note.prEd;
}
