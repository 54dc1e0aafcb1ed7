#pragma once

#include "pianoroll/input/RollGestures.h"

// The roll's press regions in the order a press tests them (overlays and
// panels first, then the header, the expression lane, the tool buttons, the
// rulers and the key strip, and last the note area by the current tool).
// A new region is one line here, at its place in that order.
RollGestures makeRollPressOrder();
