/*
 * Decides what a single left press with the Select tool starts, testing a handle of the selection
 * box, then a selected note, then anywhere else; double clicks, presses without the left button
 * and other tools pass on. Only the last case changes the selection at once, so it alone asks for
 * a repaint.
 */
#include "pianoroll/input/SelectToolPress.h"

#include "pianoroll/RollTypes.h"
#include "pianoroll/input/BoxSelectGesture.h"
#include "pianoroll/input/SelectionMoveGesture.h"
#include "pianoroll/input/SelectionScaleGesture.h"

RollPress SelectToolPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    if (model.tools.currentTool != selectTool || ! pointer.leftButton || pointer.clickCount > 1)
        return RollPress::passedOn;

    auto& selection = model.selection;
    // Handles are tested first, so a handle over a note scales rather than moves.
    if (const auto handle = context.hitTests().selectionHandleAt (pointer.position.x, pointer.position.y); handle >= 0)
    {
        SelectionScaleGesture::arm (context, handle);
        return RollPress::taken;
    }
    const auto hit = context.hitTests().noteAt (pointer.position.x, pointer.position.y);
    if (hit >= 0 && selection.selectedNotes.count (hit) > 0)
    {
        // Nothing changes on screen until the first drag event moves it.
        SelectionMoveGesture::arm (context, pointer);
        return RollPress::taken;
    }

    // Without Shift the note selection, point selection and focus are cleared before the rubber
    // band starts.
    if (! pointer.shift)
    {
        selection.selectedNotes.clear();
        selection.selectedPoints.clear();
        selection.focusNoteId = -1;
    }
    BoxSelectGesture::arm (context, pointer, false);
    return RollPress::takenAndRepaint;
}
