#pragma once

#include <set>

#include "pianoroll/model/RollSelection.h"

class NoteStore;

// The point menu's "Delete Point(s)": removes the points, higher indices of a
// note first so no removal shifts a point still to go; a note that lost its
// last point ends at its new last point (never under 0.125 beat). One undo
// step, also with nothing to delete.
void deletePitchPoints (NoteStore& store, const std::set<PointRef>& points);
