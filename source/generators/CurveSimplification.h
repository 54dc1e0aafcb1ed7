#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "engine/PitchPoint.h"

// Turning dense curves into a few curve points, and measuring a fitted Bezier
// against the data it should follow. Distances are plain Euclidean distances
// in the samples' own units: the axes are never scaled against each other.

// One sample of a curve: x a time (a fraction of the note, or a lane point's
// t), y a value (semitones, or a lane value).
struct CurveSample
{
    double x = 0.0;
    double y = 0.0;
};

// Ramer-Douglas-Peucker over samples[first..last] (inclusive): sets the flag
// of every inner sample it keeps, never those of first and last. A sample is
// kept when it lies strictly farther than `tolerance` from the chord of its
// range (from the first end when the two ends coincide); of equal distances
// the lower index wins. Runs on an explicit stack, so a long brush stroke
// cannot overflow the call stack; the marking order is left part first.
void rdpMarkRange (const std::vector<CurveSample>& samples, int first, int last,
                   double tolerance, std::vector<bool>& kept);

// The kept indices in ascending order, the first and last always included.
// Needs at least one sample.
std::vector<int> rdpKeptIndices (const std::vector<CurveSample>& samples, double tolerance);

// How many indices rdpKeptIndices would return (0 or 1 for that many samples).
int rdpKeptCount (const std::vector<CurveSample>& samples, double tolerance);

// A point curve cut down to at most n points (at least 2), a polyline through
// a subset of the points: handles are dropped. n >= the point count returns
// the points untouched, handles included.
std::vector<PitchPoint> reducePointsToCount (const std::vector<PitchPoint>& points, int n);

// A note's sounding pitch curve (its LFOs' generated points included),
// resampled and cut down to at most n smooth points; flat stretches stay
// straight. More points than n can come back when even a 24-semitone
// tolerance keeps more. n >= the point count returns the curve untouched.
std::vector<PitchPoint> simplifyPitchCurve (const NoteData& note, int n);

// The cubic Bezier through p0..p3 at t.
double cubicBezierValue (double t, double p0, double p1, double p2, double p3) noexcept;

// The greatest vertical distance between one segment of a pitch curve and
// samples[first..last] (inclusive). The segment runs from `start` (its t, v
// and out-handle) to `end` (its t, v and in-handle). 0 for a segment under
// 1e-10 long or an empty range. Control times outside the segment count as
// its ends.
double bezierSegmentMaxError (const std::vector<CurveSample>& samples, int first, int last,
                              const PitchPoint& start, const PitchPoint& end);
