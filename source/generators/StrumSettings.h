#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// The roll's last applied strum. amount, direction and keepEnd travel in the
// saved state; the rest lives as long as the roll.
struct StrumSettings
{
    double amount = 0.125;          // largest delay in beats
    int direction = 0;              // 0 Up, 1 Down, 2 Random
    bool keepEnd = true;            // true "Maintain" (ends stay), false "Extend"
    std::vector<PitchPoint> curve;  // spread curve, values -1 .. 1
    int seed = 42;
    bool stored = false;            // the dialog's Apply has run once
};
