#pragma once

#include <set>
#include <utility>

#include "pianoroll/model/RollSelection.h"

class NoteStore;

// The note menu's "LFO...": a note with fewer than two pitch points gets flat
// points at both ends, as one undo step, so the LFO has a span to lie on.
void addPitchLfoEndAnchors (NoteStore& store, int noteId);

// The Tools menu's "LFO": a note without points gets both ends, one with a
// single point the missing end; one undo step when anything was added. The
// span for the dialog: the two selected points of that note, or the whole
// curve; {-1, -1} when the note still has fewer than two points.
std::pair<int, int> prepareToolsLfoSpan (NoteStore& store, int noteId, const std::set<PointRef>& selectedPoints);
