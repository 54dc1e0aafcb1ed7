#pragma once

#include "pianoroll/input/RollGesture.h"

// The Pencil's selection box comes before anything else the Pencil does, so
// a selection made with it can be reshaped or carried without a tool
// switch: a handle of the box scales the selection, a press on a selected
// note moves the whole selection (Shift: a copy of it). A press on a
// selected note's resize zone is left to the edge tests that follow; a
// press off the selection drops the box and becomes a plain Pencil press.
RollPress pressPencilSelectionBox (RollEditContext& context, const RollPointer& pointer);
