#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// The small curves of the generators: LFO shapes, depth envelopes, speed
// curves and the chop curves. `t` runs 0..1 and `v` means whatever the user of
// the curve says (a shape swings -1..1, an envelope or a speed sits near 1).

// The curve's value at x: the first point's value before the first point, the
// last point's after the last, 0 for an empty curve and wherever points out of
// order leave x in no segment. A segment is straight only when its four handle
// values are exactly 0 (NaN makes it a Bezier). Pure; allocates nothing.
double evaluateCurve (const std::vector<PitchPoint>& curve, double x) noexcept;

// The starting curves the generator dialogs offer. The sine is one smooth
// cycle rising from 0; the square's edges are 0.01-wide ramps, not steps.
std::vector<PitchPoint> makeSineShape();
std::vector<PitchPoint> makeTriangleShape();
std::vector<PitchPoint> makeSawShape();
std::vector<PitchPoint> makeSquareShape();
// A line at 1.0: the default depth envelope and speed curve, which the LFO
// renderer takes as constant speed.
std::vector<PitchPoint> makeFlatEnvelope();

// The curve played backwards: t becomes 1 - t, the in- and out-handles trade
// places (x negated, y kept), values and broken flags stay; sorted by t.
std::vector<PitchPoint> mirroredCurve (std::vector<PitchPoint> curve);
