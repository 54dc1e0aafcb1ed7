/*
 * Claims any press whose y lies in the lane block, asking for a repaint, and passes on the rest; x
 * is never checked.
 */
#include "pianoroll/input/LaneAreaPress.h"

#include "pianoroll/input/LaneEditing.h"

RollPress LaneAreaPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (! laneEditing::geometryOf (context).isInBlock (pointer.position.y))
        return RollPress::passedOn;
    return RollPress::takenAndRepaint;
}
