#pragma once

#include <vector>

#include "engine/NoteData.h"

// The expression lane a tab shows: 1 pressure, 2 slide, 3 pan (0, velocity,
// has no points and gives null).
const std::vector<PitchPoint>* laneOfNote (const NoteData& note, int expressionLane);

// The lane's value at t, straight between neighbouring points whatever their
// handles, held flat before the first and after the last; 0.5 when empty.
double laneValueAt (const std::vector<PitchPoint>& points, double t);
