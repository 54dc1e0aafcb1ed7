#pragma once

#include "engine/NoteStore.h"
#include "pianoroll/model/RollModel.h"

// Gives a new note flat pressure, slide and pan lanes (two points each) at
// the active expression defaults, in the edit that placed the note.
void applyDefaultExpression (NoteStore::Transaction& edit, const RollModel& model, int noteId);
