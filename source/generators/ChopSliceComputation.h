#pragma once

#include <vector>

#include "engine/ChopSettings.h"
#include "engine/PitchPoint.h"
#include "generators/RhythmPattern.h"

// What the chop generator's cuts depend on.
struct ChopSliceRequest
{
    int mode = 0;                        // 0 curve slicing, > 0 rhythm slicing
    double sliceCount = 4.0;             // curve slicing; truncated, 2..64 in use
    std::vector<PitchPoint> speedCurve;  // over the note, as drawn
    int rhythmIndex = 0;                 // into the rhythm list
    double rate = 1.0;                   // rhythm repetitions per note at speed 1
};

// The slice boundaries (fractions 0..1 of the note, ascending) the request
// cuts the note at. Curve slicing: sliceCount + 1 boundaries, slices shorter
// where the speed is high. Rhythm slicing: 0, the ranges' starts and ends,
// then 1 unless already there. Empty when there is nothing to cut.
std::vector<double> computeCurveSlices (const ChopSliceRequest& request,
                                        const std::vector<RhythmPattern>& rhythms);

// The sounding ranges of rhythm slicing: the selected pattern tiled over the
// note, one tile where the speed curve's running sum (scaled by the rate)
// grows by 1; a step crossing the note's end is cut there. Stops starting new
// tiles after 500 visited steps. Empty outside rhythm mode or when the
// selected rhythm is missing, has no steps or no length.
std::vector<ChopRange> computeRhythmSlices (const ChopSliceRequest& request,
                                            const std::vector<RhythmPattern>& rhythms);
