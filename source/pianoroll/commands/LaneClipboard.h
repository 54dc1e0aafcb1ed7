#pragma once

#include <vector>

#include "engine/NoteData.h"

// The lane's value at t, straight between neighbouring points whatever their
// handles, held flat before the first and after the last; 0.5 when empty.
double laneValueAt (const std::vector<PitchPoint>& points, double t);
