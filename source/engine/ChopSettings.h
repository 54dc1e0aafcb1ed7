#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// One rhythm slice, as fractions of the note.
struct ChopRange
{
    double s = 0.0;
    double e = 0.0;
};

// A note's non-destructive chop. Slicing reads mode, gap, curve, CVP, CGP,
// CSlice and CRG; the other fields only let the chop dialog reopen on the note.
struct ChopSettings
{
    int mode = 0;            // 0 curve slicing, > 0 rhythm slicing
    int slices = 4;
    double gap = 0.1;
    bool curve = true;
    std::vector<PitchPoint> CSP; // speed curve
    std::vector<PitchPoint> CVP; // velocity factor curve
    std::vector<PitchPoint> CGP; // gap factor curve
    std::vector<double> CSlice;  // ascending boundaries; N+1 make N slices
    std::vector<ChopRange> CRG;  // rhythm slices
    double rlen = 4.0;
    double rrate = 1.0;
};
