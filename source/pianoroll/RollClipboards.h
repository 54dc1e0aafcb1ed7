#pragma once

#include <vector>

#include "engine/NoteData.h"

// The roll's own clipboards: never the system clipboard, never shared with
// another instance, never saved.
struct RollClipboards
{
    std::vector<NoteData> notes;              // starts relative to the earliest copied note
    std::vector<PitchPoint> lane;
    int laneClipboardLane = 0;                // the ExpressionLane it was copied from
    double laneClipboardSpan = 0.0;           // beats
    double pitch = -1.0;                      // one fractional MIDI pitch; negative: empty
    double laneValue = -1.0;                  // one lane value 0 .. 1; negative: empty
};
