#pragma once

struct RollEditContext;

// Copies the points of the lane range of an open pressure, slide or pan lane
// into the lane clipboard, with end points at the range's edges. False when
// the lane copy does not apply (the key then copies notes); true, copying
// nothing, when it applies but the range or the lane is empty.
bool copyLaneRange (RollEditContext& context);
