#pragma once

#include <set>

class NoteStore;

// Retunes the notes to the table's interval above the root: a note with a
// pitch curve has the offset added to every point (bends keep their shape),
// one without gets a flat curve at the offset, a note on an unchanged
// interval is left alone. One undo step, also when nothing changes; ids that
// are gone are skipped.
void tuneNotes (NoteStore& store, const std::set<int>& ids, int root, int table);
