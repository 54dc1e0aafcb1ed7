#include "pianoroll/input/PencilSelectionBoxPress.h"

#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/SelectionMoveGesture.h"
#include "pianoroll/input/SelectionScaleGesture.h"

namespace
{
// Where a selected note's end can be taken instead: a plain note's end
// edge, a curved note's end marker, and the pressed curved note's tail.
bool isOnSelectedResizeZone (const RollEditContext& context, const RollPointer& pointer, int pressedId)
{
    const auto& geometry = context.geometry;
    const auto x = pointer.position.x, y = pointer.position.y;
    for (const auto& note : context.notes)
    {
        if (context.model.selection.selectedNotes.count (note.id) == 0)
            continue;
        if (note.pitchPoints.empty())
        {
            if (isOnPlainEndEdge (note, geometry, x, y))
                return true;
        }
        else if (endMarkerOf (note, geometry).contains (pointer.position)
                 || (note.id == pressedId && isOnCurveTail (note, geometry, x)))
            return true;
    }
    return false;
}
} // namespace

RollPress pressPencilSelectionBox (RollEditContext& context, const RollPointer& pointer)
{
    auto& model = context.model;
    if (! model.overlays.selectionBoxActive)
        return RollPress::passedOn;

    const auto hits = context.hitTests();
    const auto x = pointer.position.x, y = pointer.position.y;
    if (const auto handle = hits.selectionHandleAt (x, y); handle >= 0)
    {
        // Nothing changes on screen until the first drag event scales it.
        SelectionScaleGesture::arm (context, handle);
        return RollPress::taken;
    }

    const auto n = hits.noteAt (x, y);
    if (n < 0 || model.selection.selectedNotes.count (n) == 0)
    {
        model.overlays.selectionBoxActive = false;
        return RollPress::passedOn;
    }
    if (isOnSelectedResizeZone (context, pointer, n))
        return RollPress::passedOn;

    model.selection.focusNoteId = n;
    SelectionMoveGesture::arm (context, pointer);
    return RollPress::takenAndRepaint;
}
