#pragma once

#include <functional>
#include <vector>

#include "engine/PitchLfo.h"
#include "engine/PitchPoint.h"

// What an LFO oscillates around at a note time (a fraction of the note).
using LfoBaseFunction = std::function<double (double noteTime)>;

// Renders an LFO into plain curve points over its span, in note time (t is a
// fraction of the note, v in the units of p0 and p1, handles likewise). Reads
// t0, t1, p0, p1, cy, dp, perp and the shape, depth envelope and speed curve;
// tied and the generated points are ignored. Without a base function the LFO
// swings around the line from p0 to p1 (to p0 in perpendicular mode). Empty
// when the LFO has under 0.05 cycles, no span, under 0.001 depth or no shape.
// Pure: reads no global state; the work is bounded (2048 speed samples and
// 4096 points at most).
// The LFO starts its shape at startPhase.
std::vector<PitchPoint> renderLfoPoints (const PitchLfo& lfo, LfoBaseFunction base = {});

// The start phase of an LFO of `cycles` cycles over `speed` once it is
// mirrored in time (its shape and speed curve mirrored with it): the phase
// its last rendered point had, so that the rendered points are the old ones
// mirrored.
double reversedLfoStartPhase (double startPhase, double cycles, const std::vector<PitchPoint>& speed);
