#include "engine/NoteData.h"

#include <algorithm>

#include "engine/CurveEvaluation.h"

namespace
{
constexpr double minNoteLength = 1.0e-4;

enum LaneType
{
    pressureLane = 0,
    slideLane = 1,
    panLane = 2
};
} // namespace

double NoteData::pitchOffsetAtBeat (double beat) const noexcept
{
    if (lengthBeats < minNoteLength)
        return 0.0;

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
    return laneAt (pressureLane, pressurePoints, 1.0, beat);
}

double NoteData::slideAt (double beat) const noexcept
{
    return laneAt (slideLane, slidePoints, 0.5, beat);
}

double NoteData::panAt (double beat) const noexcept
{
    return laneAt (panLane, panPoints, 0.5, beat);
}

double NoteData::laneAt (int laneType, const std::vector<PitchPoint>& lane,
                         double emptyValue, double beat) const noexcept
{
    if (lane.empty() && exprLfos.empty())
        return emptyValue;

    const double t = std::clamp ((beat - startBeat) / lengthBeats, 0.0, 1.0);

    for (const auto& lfo : exprLfos)
        if (lfo.type == laneType && lfo.t0 <= t && t <= lfo.t1 && ! lfo.EAP.empty())
            return evaluateLaneCurve (lfo.EAP, t);

    return evaluateLaneCurve (lane, t);
}
