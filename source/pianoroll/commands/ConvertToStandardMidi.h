#pragma once

#include <set>

class NoteStore;
struct RollSelection;

// "Convert to Standard MIDI": every note of the ids that bends becomes plain
// notes of constant pitch, one per run of its rounded pitch (sampled every
// 0.05 beat); straight notes stay. The new notes become the selection. One
// undo step.
void convertToStandardMidi (NoteStore& store, const std::set<int>& ids, RollSelection& selection);
