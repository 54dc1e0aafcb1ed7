/*
 * Resizes the expression lane from its grip. The press records the pointer y and the current
 * height. Each drag sets the height from the whole distance moved since the press rather than from
 * the last step, so the height does not drift.
 */
#include "pianoroll/input/LaneGripGesture.h"

#include <algorithm>

#include "pianoroll/input/LaneEditing.h"

RollPress LaneGripGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (! laneEditing::geometryOf (context).isOnGrip (pointer.position.y))
        return RollPress::passedOn;

    auto& lane = context.model.lane;
    lane.drags.gripDragging = true;
    lane.drags.gripStartY = pointer.position.y;
    lane.drags.gripStartHeight = lane.laneHeight;
    return RollPress::taken;
}

void LaneGripGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& lane = context.model.lane;
    // The float distance truncated toward zero, as the height is whole pixels.
    const auto moved = (int) (lane.drags.gripStartY - pointer.position.y);
    // E.g. a start height of 120 with the pointer 30.7 px above the press gives moved 30 and a
    // height of 150.
    lane.laneHeight = std::clamp (moved + lane.drags.gripStartHeight, minHeight, maxHeight);
}
