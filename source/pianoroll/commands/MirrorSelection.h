#pragma once

#include <set>

class NoteStore;

// "Flip Horizontal (Reverse)" and "Flip Vertical": mirror the selected notes
// as a group, in time or in pitch, as one undo step written back by id.
// Nothing, and no undo step, when none of the ids is in the store.
bool reverseSelection (NoteStore& store, const std::set<int>& selectedNotes);
bool invertSelection (NoteStore& store, const std::set<int>& selectedNotes);
