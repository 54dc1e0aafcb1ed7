#pragma once

struct RollEditContext;

// Pastes the lane clipboard into the focus note's open pressure, slide or
// pan lane (whichever tab is open, not necessarily the one copied from): in
// its lane range, else from its lane cursor, else from the play-start
// marker, over the copied span. One undo step. False when the lane paste
// does not apply (the key then pastes notes).
bool pasteLaneRange (RollEditContext& context);
