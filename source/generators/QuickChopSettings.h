#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// The chop the chop dialog's Save or Bake last kept, which the chop key then
// applies without a dialog. Kept by the roll only, never in the sketch, so a
// new roll starts from these values.
struct QuickChopSettings
{
    int slices = 4;
    double gap = 0.1;                      // fraction of each slice left silent, 0..0.9
    std::vector<PitchPoint> speedCurve;
    std::vector<PitchPoint> velocityCurve;
    std::vector<PitchPoint> gapCurve;
    bool saved = false;                    // set once, never cleared
};
