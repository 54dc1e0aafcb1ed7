/*
 * Records on each press whether it hit a note that is not selected, then always passes the press
 * on.
 */
#include "pianoroll/input/NoteUnderPress.h"

RollPress NoteUnderPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto note = context.hitTests().noteAt (pointer.position.x, pointer.position.y);
    context.model.timelineDrags.clickedUnselectedNote = note >= 0 && ! context.model.selection.isNoteSelected (note);
    return RollPress::passedOn;
}
