#pragma once

#include <set>

class NoteStore;
struct RollSelection;

// "Bake Chop": the note's slices become real notes, one undo step; a slice
// with 13 or more curve points keeps 10 of them, evenly picked, so the baked
// notes stay editable. The slices become the selection.
void bakeChopItem (NoteStore& store, int noteId, RollSelection& selection);
