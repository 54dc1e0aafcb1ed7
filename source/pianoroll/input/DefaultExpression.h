#pragma once

#include "pianoroll/RollEditContext.h"

// Gives a new note flat pressure, slide and pan lanes (two points each) at
// the active expression defaults.
void applyDefaultExpression (RollEditContext& context, int noteId);
