#pragma once

#include <vector>

#include "engine/PitchPoint.h"

// The roll's last applied ramp. The first four fields travel in the saved
// state; the rest lives as long as the roll.
struct RampSettings
{
    double depth = 7.0;             // semitones
    double time = 0.25;             // beats
    bool extendMidi = false;
    bool atEnd = false;             // ramp at the note's end instead of its start
    bool randomDepth = false;
    std::vector<PitchPoint> shape;  // empty: the rising line
};
