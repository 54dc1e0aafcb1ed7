#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"

class NoteStore;

// "Ghost" / "Unghost" of the note menus: when any of the ids is ghosted in
// the store they all become unghosted, otherwise all ghosted. One undo step.
void toggleGhostOfNotes (NoteStore& store, const std::set<int>& ids);

// The quick note menu's "Ghost N notes": ghosts them all as one undo step.
void ghostNotes (NoteStore& store, const std::set<int>& ids);

// "Unghost All Notes": one undo step for every ghosted note.
void unghostAllNotes (NoteStore& store);

// Whether any of `notes` with one of the ids is ghosted.
bool anyGhosted (const std::vector<NoteData>& notes, const std::set<int>& ids);
