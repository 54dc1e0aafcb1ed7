#pragma once

#include <utility>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/model/RollGeometry.h"

// Cuts a note of the store in two at a beat: {left id, right id}, or
// {-1, -1} when the beat lies within 0.01 beat of either end (nothing
// changes then).
std::pair<int, int> splitNoteAt (NoteStore::Transaction& edit, int noteId, double beat);

// The Cut tool's stroke, in pixels: every note it crosses (on its body, or
// near its drawn curve) is cut where it crosses, at most once per note and
// never within 0.05 beat of an end. A right piece whose curve starts bent
// by whole semitones moves to the pitch it starts on, curve lowered to
// match. Reads the roll's copy to find the cuts; the caller's edit holds the
// undo step, and the caller refreshes.
void cutNotesAlongLine (NoteStore::Transaction& edit, const std::vector<NoteData>& notes, const RollGeometry& geometry, float x1,
                        float y1, float x2, float y2);
