#pragma once

#include <set>

#include "pianoroll/model/RollSelection.h"

class NoteStore;

// Snaps each pitch point to its nearest semitone and gives it that pitch
// class's offset from the table above the root, whatever its detuning was.
// Times stay between their neighbours. One undo step, also when nothing
// changes; points that are gone are skipped.
void tunePoints (NoteStore& store, const std::set<PointRef>& points, int root, int table);
