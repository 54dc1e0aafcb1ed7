#pragma once

#include "pianoroll/RollEditContext.h"

// Re-takes each expression LFO of the note from its lane after lane points
// moved: its span follows the points it is anchored on (by index when both
// anchors name existing points, else the points within 0.05 of its ends),
// its end values are read from the lane, and its points are rendered again
// around the straight line between them. Reads the note from the store and
// writes it back as one edit without an undo step of its own; a missing
// note, an empty lane or a vanished item is skipped.
void rebuildExpressionLfoPoints (RollEditContext& context, int noteId);
