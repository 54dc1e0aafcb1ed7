#pragma once

#include "pianoroll/input/RollGesture.h"

// Ctrl and a press on empty curve content draw a box; the focus note's lane
// points inside it (edges included) become the lane selection as it grows.
// Without Shift the press clears the lane selection first.
class LaneBoxSelectGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.lane.drags.boxSelecting; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.lane.drags.boxSelecting = false; }
};
