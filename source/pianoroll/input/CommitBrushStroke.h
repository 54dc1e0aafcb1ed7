#pragma once

#include "pianoroll/RollEditContext.h"

// Turns the painted stroke into one selected, focused note with a fitted
// pitch curve, and empties the stroke. A stroke of fewer than two samples
// makes nothing. Pushes no undo step: the stroke's press pushed it.
void commitBrushStroke (RollEditContext& context);
