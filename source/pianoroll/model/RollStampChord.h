#pragma once

#include <vector>

#include "generators/ChordStamp.h"

struct RollModel;

// The stamp chord the roll's settings give for a root, start and length,
// with the roll's scale lock applied. A query of the model: the stamp's ghost
// paints it and the Stamp command places it.
std::vector<StampNote> stampChordFor (const RollModel& model, int root, double start, double length);
