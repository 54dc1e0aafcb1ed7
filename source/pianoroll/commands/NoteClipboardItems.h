#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"

class NoteStore;
struct RollSelection;

// The note menus' "Copy", "Cut" and "Paste" items.

// Copies the notes with the ids, in list order, with starts relative to the
// earliest of them.
std::vector<NoteData> copyNotesItem (const std::vector<NoteData>& notes, const std::set<int>& ids);

// Copies, then removes them as one undo step; nothing stays selected.
std::vector<NoteData> cutNotesItem (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& ids,
                                    RollSelection& selection);

// Adds the clipboard at a beat as new notes, one undo step; they become the
// selection, the first the focus. Nothing with an empty clipboard.
void pasteNotesItem (NoteStore& store, const std::vector<NoteData>& clipboard, double atBeat, RollSelection& selection);
