#pragma once

#include <set>

#include "engine/NoteEdits.h"

class NoteStore;

// The lane points menu's "Delete": removes the points, highest index first,
// but never leaves fewer than two; a lane of two points is left alone (no
// undo step). True when an undo step was pushed.
bool deleteLanePoints (NoteStore& store, int noteId, Lane lane, const std::set<int>& indices);

// "Paste value": the points take the value; their times stay. One undo step.
void setLanePointValues (NoteStore& store, int noteId, Lane lane, const std::set<int>& indices, double value);
