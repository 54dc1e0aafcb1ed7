#pragma once

class NoteStore;
struct RollSelection;

// "Delete N notes": removes every selected note as one undo step and leaves
// nothing selected and no focus note.
void deleteSelectedNotes (NoteStore& store, RollSelection& selection);
