#pragma once

#include <vector>

#include "generators/BrushStrokeFit.h"

// The Brush tool's stroke while it is painted: its samples in the order
// they were taken. The release turns them into one note.
struct RollBrushStroke
{
    bool active = false;
    std::vector<BrushSample> samples;
};
