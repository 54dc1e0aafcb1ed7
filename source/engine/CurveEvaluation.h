#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// The one way to read a curve at a time. Pure: no lock, no allocation, safe on
// the audio thread. A segment is straight when the left point's out-handle
// and the right point's in-handle are all exactly zero, otherwise a cubic
// Bezier in coordinates normalised to the segment.

// Pitch curve in semitones; before the first point the curve rises from an
// implicit (0, 0).
double evaluatePitchCurve (const std::vector<PitchPoint>& points, double t) noexcept;

// Expression lane, held flat outside its points and clamped to 0..1; an empty
// lane reads 0.5.
double evaluateLaneCurve (const std::vector<PitchPoint>& points, double t) noexcept;

// Every segment taken as straight, not clamped.
double evaluateLinearCurve (const std::vector<PitchPoint>& points, double t) noexcept;
