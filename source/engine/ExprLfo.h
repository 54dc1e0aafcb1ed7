#pragma once

#include <vector>

#include "engine/Lane.h"
#include "engine/PitchPoint.h"

// An LFO laid over one expression lane between t0 and t1. While EAP holds rendered points they replace the lane inside the
// span.
struct ExprLfo
{
    Lane lane = Lane::pressure;
    double t0 = 0.0;
    double t1 = 1.0;
    double v0 = 0.5;
    double v1 = 0.5;
    int ai0 = -1;
    int ai1 = -1;
    double cy = 2.0;
    double dp = 2.0;
    bool tied = true;
    bool perp = false;
    double startPhase = 0.0; // as PitchLfo's: where in its cycle it starts
    std::vector<PitchPoint> ESP; // shape
    std::vector<PitchPoint> EDP; // depth envelope
    std::vector<PitchPoint> EEP; // speed curve
    std::vector<PitchPoint> EAP; // rendered lane points, in note time
};
