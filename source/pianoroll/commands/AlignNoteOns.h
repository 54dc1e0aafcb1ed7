#pragma once

struct RollEditContext;

// Moves each target's whole-semitone start bend into its note number. The
// targets are the selected notes, else the focus note. False when there is
// no target (the key goes on). One undo step, and none when no target
// starts bent.
bool alignNoteOns (RollEditContext& context);
