#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NoteStore.h"
#include "generators/RampPlacement.h"
#include "generators/RampSettings.h"

// Puts a placed ramp into a note: with extendMidi its new start and length
// first (lanes and LFO items keep their beats), then the new curve.
void writeRampPlacement (NoteStore::Transaction& edit, int noteId, const RampPlacement& placement, bool extendMidi);

// The last applied ramp over every selected note as it is now, in one undo
// step (pushed even when no note can take a ramp). A random depth follows
// from the note's id, so a note keeps its depth however often it is ramped
// and whatever is selected with it.
void applyQuickRamp (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& selection,
                     const RampSettings& settings);
