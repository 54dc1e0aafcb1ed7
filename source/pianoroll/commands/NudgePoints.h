#pragma once

struct RollEditContext;

// Moves the selected pitch points up (positive) or down by a number of
// semitones, keeping their times. One undo step; none when no selected
// point exists any more. True when the notes changed.
bool nudgeSelectedPoints (RollEditContext& context, double semitones);
