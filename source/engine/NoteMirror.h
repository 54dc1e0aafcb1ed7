#pragma once

#include <vector>

#include "engine/NoteData.h"

// Mirrors a group of notes as one piece. Only time and pitch change: ids,
// lengths, velocities, colours, flags and chop settings other than the
// slice positions stay.

// In time, inside the span the group occupies: starts, every curve, the
// pitch and expression LFOs (spans, shape, depth and speed curves, rendered
// points, lane anchors) and the chop slices. A point's handles swap sides so
// the curve keeps its shape backwards.
void reverseNotes (std::vector<NoteData>& group);

// In pitch, inside the range of the group's note numbers: note numbers
// (clamped to 0..127), pitch curves and the pitch LFOs' end values, shapes
// and rendered points. The three lanes and their LFOs are not pitch and stay.
void invertNotes (std::vector<NoteData>& group);
