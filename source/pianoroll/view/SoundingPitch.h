#pragma once

#include <vector>

#include "engine/NoteData.h"

// In pitch-wheel output every note shares one wheel, so where notes overlap
// only one of them is heard bending: the one the output follows (a curved
// note over a plain one, then the later start, then the larger id). These
// give the offset in semitones that the wheel carries at a beat.

// Looking at every note of the list.
double soundingPitchOffsetAt (const std::vector<NoteData>& notes, double beat);

// For many beats at once, in any order: the offset at each, looking only at
// `candidates` (list positions), which must hold every note that may sound
// at any of them. One pass over the beats in time order, keeping the
// candidates that have started by their lead, instead of a search per beat.
void soundingPitchOffsetsAt (const std::vector<NoteData>& notes, const std::vector<int>& candidates,
                             const std::vector<double>& beats, std::vector<double>& offsets);
