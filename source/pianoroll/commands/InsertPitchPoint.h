#pragma once

#include <vector>

#include "engine/NoteStore.h"

// Adds a pitch point (t 0..1 of the note, value in semitones) to a note of
// the store. A straight note (no points in the roll's copy) also gets its
// ends anchored at 0, so one click gives a bend that returns to the note:
// (0, 0) unless t is within 0.01 of the start, (1, 0) unless within 0.01 of
// the end. The caller's edit holds the undo step; the caller refreshes.
void insertPitchPoint (NoteStore::Transaction& edit, const std::vector<NoteData>& notes, int noteId, double t, double value);
