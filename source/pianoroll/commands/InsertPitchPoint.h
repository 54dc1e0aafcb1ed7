#pragma once

#include <vector>

#include "engine/NoteData.h"

class NoteStore;

// Adds a pitch point (t 0..1 of the note, value in semitones) to a note of
// the store. A straight note (no points in the roll's copy) also gets its
// ends anchored at 0, so one click gives a bend that returns to the note:
// (0, 0) unless t is within 0.01 of the start, (1, 0) unless within 0.01 of
// the end. The caller pushes the undo step and refreshes.
void insertPitchPoint (NoteStore& store, const std::vector<NoteData>& notes, int noteId, double t, double value);
