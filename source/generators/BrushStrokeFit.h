#pragma once

#include <functional>
#include <vector>

#include "engine/PitchPoint.h"

// A freehand pitch stroke turned into one note: its pitch the stroke's mean
// rounded to a semitone, its span the stroke's, and a pitch curve of a few
// smooth points (reduced, given tangent handles, then refined where a
// segment strays more than 0.12 semitone from the stroke).
struct BrushSample
{
    double beat = 0.0;
    double pitch = 0.0;                       // fractional: a row's centre is its whole note number
};

struct BrushNote
{
    int noteNumber = 60;
    double start = 0.0;
    double length = 0.25;
    std::vector<PitchPoint> points;
};

// Needs at least two samples. `snapStart` puts the earliest beat on the grid.
BrushNote fitBrushStroke (const std::vector<BrushSample>& samples, const std::function<double (double)>& snapStart);
