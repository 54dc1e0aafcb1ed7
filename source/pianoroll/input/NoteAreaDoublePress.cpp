/*
 * Takes the second and later presses of a click inside the note area, whose bounds depend on the
 * lane's height, so no later gesture arms on them.
 */
#include "pianoroll/input/NoteAreaDoublePress.h"

RollPress NoteAreaDoublePress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto area = context.geometry.getNoteAreaBounds (context.model.lane.getLaneTotalHeight());
    if (pointer.clickCount > 1 && area.contains (pointer.position))
        return RollPress::taken;
    return RollPress::passedOn;
}
