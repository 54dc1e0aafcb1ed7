#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"

class NoteStore;
struct RollSelection;

// The note clipboard's copy, cut and paste, shared by the note menus and
// the keyboard so both fill and read the one clipboard.

// Copies the notes with the ids, in list order, with starts relative to the
// earliest of them.
std::vector<NoteData> copyNotesItem (const std::vector<NoteData>& notes, const std::set<int>& ids);

// Copies, then removes them as one undo step; nothing stays selected.
std::vector<NoteData> cutNotesItem (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& ids,
                                    RollSelection& selection);

// Adds the clipboard at a beat as new notes, one undo step; they become the
// selection, the first the focus. Nothing with an empty clipboard.
void pasteNotesItem (NoteStore& store, const std::vector<NoteData>& clipboard, double atBeat, RollSelection& selection);
