/*
 * Edits the Bezier handles of one pitch point through the note store. grab, pull and clearOrPull
 * are called from elsewhere to start a drag: they focus the note and fill model.drags.handleDrag,
 * which isArmed reads and disarm resets. drag turns the pointer's offset from the point into
 * handle units, writes it to the grabbed point and every other selected point with no undo step of
 * its own, then calls followPitchEdit. release only handles a middle click that stayed in place,
 * taking the point's handles away.
 */
#include "pianoroll/input/HandleDragGesture.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/input/LfoAnchorSync.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/model/NoteGeometry.h"

namespace
{
// Pixels a pending pull must travel before a side is chosen, so a small jitter after the press
// neither picks a side nor writes handles.
constexpr float pullThreshold = 8.0f;
// A release closer than this to the press counts as a click, not a drag.
constexpr float clickSlop = 4.0f;

// Null when the note is gone or the index is out of range; owner is written only when a point is
// returned.
const PitchPoint* pointOf (const std::vector<NoteData>& notes, int noteId, int index, const NoteData** owner = nullptr)
{
    const auto* note = findRollNote (notes, noteId);
    if (note == nullptr || index < 0 || index >= (int) note->pitchPoints.size())
        return nullptr;
    if (owner != nullptr)
        *owner = note;
    return &note->pitchPoints[(size_t) index];
}

// Mirrors the pair: the dragged side gets (hx, hy) and the other side its negation. For example,
// isIn with (0.2, 1) sets in = (0.2, 1) and out = (-0.2, -1).
void setPair (NoteStore::Transaction& edit, int noteId, int index, bool isIn, double hx, double hy)
{
    if (isIn)
        edit.setPointHandles (noteId, index, hx, hy, -hx, -hy);
    else
        edit.setPointHandles (noteId, index, -hx, -hy, hx, hy);
}

// The inner block ends the transaction before refreshNotes reads the notes back.
void clearHandles (RollEditContext& context, PointRef point)
{
    {
        NoteStore::Transaction edit (context.store);
        edit.clearPointHandles (point.noteId, point.index);
    }
    refreshNotes (context);
}

// The dragged handle at (hx, hy) and the same handles on every other selected point.
void dragHandles (NoteStore::Transaction& edit, const RollDrags::HandleDrag& handle, const PitchPoint& point,
                  const std::set<PointRef>& selectedPoints, bool ctrl, double hx, double hy)
{
    // Worked Ctrl case: in = 0.1 and out = 0.3. Dragging in to 0.2 moves it by 0.1, so out becomes
    // 0.2 and the sum stays 0.4.
    if (! point.broken)
        setPair (edit, handle.noteId, handle.pointIndex, handle.isIn, hx, hy);
    else if (ctrl)
    {
        // The two handles keep their sum: the other side swings the opposite way.
        const auto oldX = handle.isIn ? point.hix : point.hox;
        const auto oldY = handle.isIn ? point.hiy : point.hoy;
        const auto otherX = (handle.isIn ? point.hox : point.hix) - (hx - oldX);
        const auto otherY = (handle.isIn ? point.hoy : point.hiy) - (hy - oldY);
        edit.setPointHandle (handle.noteId, handle.pointIndex, handle.isIn, hx, hy);
        edit.setPointHandle (handle.noteId, handle.pointIndex, ! handle.isIn, otherX, otherY);
    }
    else
        edit.setPointHandle (handle.noteId, handle.pointIndex, handle.isIn, hx, hy);

    // The grabbed point's broken flag decides for all of them: broken sets only the same side,
    // unbroken sets mirrored pairs.
    for (const auto& other : selectedPoints)
    {
        // The grabbed point was already written above.
        if (other == PointRef { handle.noteId, handle.pointIndex })
            continue;
        if (point.broken)
            edit.setPointHandle (other.noteId, other.index, handle.isIn, hx, hy);
        else
            setPair (edit, other.noteId, other.index, handle.isIn, hx, hy);
    }
}
} // namespace

// Breaking happens before the drag is recorded, so the first drag step sees a broken point. The
// drag is not pending, so it starts on the first move with the side given here.
void HandleDragGesture::grab (RollEditContext& context, const RollPointer& pointer, int noteId, int index, bool isIn, bool breakPair)
{
    context.model.selection.focusNoteId = noteId;
    {
        NoteStore::Transaction edit (context.store);
        if (breakPair)
            edit.setHandlesBroken (noteId, index, true);
    }
    context.model.drags.handleDrag = { true, noteId, index, isIn, false, pointer.position };
    refreshNotes (context);
}

// drag writes with UndoStep::none, so the undo step is pushed here. isIn stays false until the
// pending drag picks the side.
void HandleDragGesture::pull (RollEditContext& context, const RollPointer& pointer, int noteId, int index)
{
    context.model.selection.focusNoteId = noteId;
    context.store.pushUndo();
    context.model.drags.handleDrag = { true, noteId, index, false, true, pointer.position };
}

// A point that has handles loses them and no drag is armed. A missing point still arms a pull,
// which drag then ignores because pointOf fails.
void HandleDragGesture::clearOrPull (RollEditContext& context, const RollPointer& pointer, PointRef point)
{
    const auto* found = pointOf (context.notes, point.noteId, point.index);
    if (found != nullptr && found->hasHandles())
    {
        clearHandles (context, point);
        return;
    }
    pull (context, pointer, point.noteId, point.index);
}

bool HandleDragGesture::isArmed (const RollModel& model) const
{
    return model.drags.handleDrag.active;
}

void HandleDragGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& handle = context.model.drags.handleDrag;
    // A drag left by disarm, with negative ids, writes nothing.
    if (handle.noteId < 0 || handle.pointIndex < 0)
        return;
    if (handle.pending)
    {
        if (pointer.position.getDistanceFrom (handle.pressPos) < pullThreshold)
            return;
        // Moving left of the press grabs the in-handle. For example, a press at x 100 and a
        // pointer at x 90 make isIn true.
        handle.isIn = handle.pressPos.x > pointer.position.x;
    }

    const NoteData* note = nullptr;
    const auto* found = pointOf (context.notes, handle.noteId, handle.pointIndex, &note);
    if (found == nullptr)
        return;
    // A copy keeps the pre-edit handle values that the Ctrl computation subtracts from.
    const auto point = *found;
    const NoteGeometry shape (*note, context.geometry);
    auto dx = pointer.position.x - shape.pointX (point.t);
    auto dy = pointer.position.y - shape.pointY (point.v);
    // Shift zeroes the smaller axis. For example, dx 10 and dy 3 leave dy 0, so the handle moves
    // only horizontally.
    if (pointer.shift)
        (std::abs (dx) > std::abs (dy) ? dy : dx) = 0.0f;
    // hx is a fraction of the note's width, 0 for a zero-width note. hy is in rows, negated
    // because screen y grows downward: dy -24 with rowHeight 12 gives hy 2.
    const auto hx = shape.width > 0.0f ? (double) dx / shape.width : 0.0;
    const auto hy = -(double) dy / shape.rowHeight;

    {
        // The press took the undo step.
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        dragHandles (edit, handle, point, context.model.selection.selectedPoints, pointer.ctrl, hx, hy);
    }
    followPitchEdit (context, handle.noteId, true);
}

void HandleDragGesture::release (RollEditContext& context, const RollPointer& pointer) const
{
    // A middle click on a point that never moved takes its handles away.
    const auto& handle = context.model.drags.handleDrag;
    // Every condition must hold: a real target, the middle button, and less than clickSlop of
    // travel since the press.
    if (handle.noteId < 0 || handle.pointIndex < 0 || ! pointer.middleButton
        || pointer.position.getDistanceFrom (handle.pressPos) >= clickSlop)
        return;
    const auto* point = pointOf (context.notes, handle.noteId, handle.pointIndex);
    if (point == nullptr || ! point->hasHandles())
        return;
    clearHandles (context, { handle.noteId, handle.pointIndex });
}

void HandleDragGesture::disarm (RollModel& model) const
{
    model.drags.handleDrag = {};
}
