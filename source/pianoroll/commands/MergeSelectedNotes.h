#pragma once

#include "engine/NoteMerge.h"

class NoteStore;
struct RollSelection;

// Join on notes: two or more selected notes become one default note whose
// curve follows them, the only selected note. One undo step once two ids
// are selected, even when the notes are gone or the span is empty.
void mergeSelectedNotes (NoteStore& store, RollSelection& selection, const JoinSettings& settings);
