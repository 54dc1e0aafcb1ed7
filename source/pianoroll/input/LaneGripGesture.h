#pragma once

#include "pianoroll/input/RollGesture.h"

// The lane's top edge: a press within 5 px of it while the lane is open
// grabs it, and dragging up makes the lane taller (60 .. 400 px).
class LaneGripGesture : public RollGesture
{
public:
    static constexpr int minHeight = 60;
    static constexpr int maxHeight = 400;

    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.lane.drags.gripDragging; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.lane.drags.gripDragging = false; }
};
