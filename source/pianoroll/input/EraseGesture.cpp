/*
 * Handles erase strokes: arming marks the stroke in the model's drag state, each drag deletes the
 * note under the pointer, and disarm clears both flags. eraseUndoPushed carries over between drag
 * calls, so only the stroke's first deletion pushes an undo step.
 */
#include "pianoroll/input/EraseGesture.h"

#include "engine/NoteStore.h"
#include "pianoroll/input/RollEditHelpers.h"

void EraseGesture::arm (RollModel& model, bool undoPushed)
{
    model.drags.erasing = true;
    model.drags.eraseUndoPushed = undoPushed;
}

bool EraseGesture::isArmed (const RollModel& model) const
{
    return model.drags.erasing;
}

void EraseGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    // Pointer positions with no note under them are ignored, so a stroke over empty space takes no
    // undo step.
    const auto id = context.hitTests().noteAt (pointer.position.x, pointer.position.y);
    if (id < 0)
        return;
    auto& model = context.model;
    // The stroke's one undo step comes with its first change.
    const auto undoStep = model.drags.eraseUndoPushed ? NoteStore::UndoStep::none : NoteStore::UndoStep::push;
    model.drags.eraseUndoPushed = true;
    NoteStore::Transaction (context.store, undoStep).removeNote (id);
    // The focus and selection must not keep the id of a note that no longer exists.
    if (model.selection.focusNoteId == id)
        model.selection.focusNoteId = -1;
    model.selection.selectedNotes.erase (id);
    // Selected points are dropped outright, since they may belong to the deleted note.
    model.selection.selectedPoints.clear();
    refreshNotes (context);
}

void EraseGesture::disarm (RollModel& model) const
{
    model.drags.erasing = false;
    model.drags.eraseUndoPushed = false;
}
