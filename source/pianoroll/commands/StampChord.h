#pragma once

#include <functional>
#include <vector>

#include "engine/NoteStore.h"
#include "generators/ChordStamp.h"
#include "pianoroll/model/RollStampChord.h"

class RollGeometry;
struct RollModel;

// The stamp's length for a release at x: from the press beat to the grid
// line under x (never before beat 0); a drag shorter than 0.2 beat, or one
// to the left, takes the last placed length.
double stampLengthForRelease (const RollModel& model, const RollGeometry& geometry, float releaseX);

// Places the current chord as one undo step: the new notes become the
// selection, the first of them the focus; the length becomes the next
// stamp's and the Pencil's length. `applyDefaultExpression` (may be empty)
// gives each new note its starting lanes inside the same step. Returns the
// new ids in creation order.
std::vector<int> commitStampChord (RollModel& model, NoteStore& store, int root, double start, double length,
                                   const std::function<void (NoteStore::Transaction&, int)>& applyDefaultExpression = {});
