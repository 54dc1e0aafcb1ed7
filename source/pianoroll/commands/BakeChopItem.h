#pragma once

#include <set>

#include "engine/NoteStore.h"

struct RollSelection;

// "Bake Chop": the note's slices become real notes, one undo step; a slice
// with 13 or more curve points keeps 10 of them, evenly picked, so the baked
// notes stay editable. The slices become the selection.
void bakeChopItem (NoteStore& store, int noteId, RollSelection& selection);

// The same inside an open edit, without touching the selection: the new
// slices' ids (none when the note is gone or has no slices).
std::set<int> bakeChopThinned (NoteStore::Transaction& edit, int noteId);
