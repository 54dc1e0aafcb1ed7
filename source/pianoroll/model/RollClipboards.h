#pragma once

#include <vector>

#include "engine/NoteData.h"

// The roll's own clipboards: never the system's, never shared between
// instances, never saved.
struct RollClipboards
{
    // Start times relative to the earliest copied start.
    std::vector<NoteData> notes;
    // Lane points with t 0..1 over the copied span.
    std::vector<PitchPoint> lane;
    Lane laneKind = Lane::pressure;           // the lane copied from
    double laneSpan = 0.0;                    // the span as a fraction of its note
};
