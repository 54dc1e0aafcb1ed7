#pragma once

#include <set>

class NoteStore;

// "Align Note-On": each note whose curve starts bent moves to the pitch it
// starts on. One undo step, also when no note changes; true when one did.
bool alignNoteOn (NoteStore& store, const std::set<int>& ids);
