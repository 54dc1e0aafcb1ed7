#pragma once

#include <vector>

#include "engine/NoteEdits.h"
#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/input/LaneHitTests.h"
#include "pianoroll/model/LaneGeometry.h"

// What the expression lane's gestures share: the lane's geometry and hit
// tests at the roll's current size, the store lane of the current tab, times
// and values under the pointer with their snapping, the one undo step of a
// gesture, and the refresh of a note's expression LFOs while points move.
namespace laneEditing
{
inline LaneGeometry geometryOf (const RollEditContext& context)
{
    return { context.model.lane, context.geometry };
}

inline LaneHitTests hitTestsOf (const RollEditContext& context, const LaneGeometry& lane)
{
    return { context.notes, context.noteIndex, context.model.selection, lane };
}

// The press lies in the open lane below its header, on a curve tab.
bool isInCurveContent (const RollEditContext& context, const LaneGeometry& lane, float y);

// Where x lies inside the note's span, 0..1 (0 for a note without width).
double timeInNote (const LaneGeometry& lane, const NoteData& note, float x) noexcept;
// The time moved to the roll's grid (unless `free`), kept inside the note.
double snapTimeInNote (const RollEditContext& context, const NoteData& note, double t, bool free) noexcept;
// A curve value rounded to the grid step of a content this high.
double snapLaneValue (double v, float contentHeight) noexcept;

// The first index whose time and value both lie within `tolerance` of the
// point's; 0 when none does.
int indexOfPoint (const std::vector<PitchPoint>& points, double t, double v, double tolerance) noexcept;

// A transaction for one edit of a gesture: the first one the gesture opens
// pushes its undo step, later ones add to that step.
NoteStore::Transaction openEdit (RollEditContext& context, bool& undoPushed);

// Regenerates the note's expression LFOs from their moved anchors, at most
// once every 16 ms while a drag runs; call it with no transaction open.
void refreshLfosWhileDragging (RollEditContext& context, int noteId);
void refreshLfos (RollEditContext& context, int noteId);
} // namespace laneEditing
