#pragma once

#include <vector>

#include "engine/NoteData.h"

// In pitch-wheel output every note shares one wheel, so where notes overlap
// only one of them is heard bending: the one the output follows (a curved
// note over a plain one, then the later start, then the larger id). These
// give the offset in semitones that the wheel carries at a beat.

// Looking at every note of the list.
double soundingPitchOffsetAt (const std::vector<NoteData>& notes, double beat);

// For many beats over the same stretch: `positions` (list positions of the
// notes that may sound there) sorted so that the note the wheel follows
// comes first, ghosted notes dropped; then the offset at a beat is that of
// the first of them that covers it.
void sortByWheelLead (const std::vector<NoteData>& notes, std::vector<int>& positions);
double soundingPitchOffsetAt (const std::vector<NoteData>& notes, const std::vector<int>& byLead, double beat);
