#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// An LFO laid over the pitch curve between t0 and t1 (fractions of the note).
// While GP holds rendered points they replace the pitch curve inside the span.
struct PitchLfo
{
    double t0 = 0.0;
    double t1 = 1.0;
    double p0 = 0.0;
    double p1 = 0.0;
    double cy = 2.0;
    double dp = 2.0;
    bool tied = true;
    bool perp = false;
    // Where in its cycle the LFO starts, 0..1: a reversed LFO starts where
    // the original ended, so that rendering it again keeps the mirrored shape.
    double startPhase = 0.0;
    std::vector<PitchPoint> SP; // one cycle of the shape
    std::vector<PitchPoint> DP; // depth envelope over the span
    std::vector<PitchPoint> EP; // speed curve over the span
    std::vector<PitchPoint> GP; // rendered points, in note time
};
