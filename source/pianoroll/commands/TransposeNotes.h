#pragma once

struct RollEditContext;

// Moves the selected notes and the focus note (every note when there is
// neither) by whole semitones. Refused, with no undo step, when any target
// would leave 0 .. 127 or there is no target. True when the notes changed.
bool transposeNotes (RollEditContext& context, int semitones);
