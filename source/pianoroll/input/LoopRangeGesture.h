#pragma once

#include "pianoroll/input/RollGesture.h"

// Draws the loop range on the ruler from the pressed beat to the pointer,
// either way round, on the grid unless Alt. Letting go of a range that is
// not empty puts the play start at its beginning and selects the notes that
// sound inside it, so a range can be heard and edited at once.
class LoopRangeGesture : public RollGesture
{
public:
    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override { return model.timelineDrags.loopRangeDragging; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.timelineDrags.loopRangeDragging = false; }
};
