#pragma once

#include <vector>

#include "engine/PitchPoint.h"
#include "pianoroll/RollEditContext.h"

// The anchor time for a stored LFO time: the t of the nearest curve point
// when it lies within 0.05 (the earlier on a tie), else the stored time.
double findLfoAnchorTime (const std::vector<PitchPoint>& points, double storedT) noexcept;

// Re-takes each pitch LFO of the note from its curve after points moved: its
// span snaps to the points its ends sit on, its end values are read from the
// curve, and its generated points are rendered again around the curve.
// Refreshes the roll's copy first; a missing note or item is skipped.
void rebuildPitchLfoPoints (RollEditContext& context, int noteId);
