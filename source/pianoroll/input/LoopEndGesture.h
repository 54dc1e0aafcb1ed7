#pragma once

#include "pianoroll/input/RollGesture.h"

// Drags the loop-end marker, which then stays where it is put instead of
// following the notes: never before beat 1 nor past the roll's right edge.
class LoopEndGesture : public RollGesture
{
public:
    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override { return model.timelineDrags.loopEndDragging; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.timelineDrags.loopEndDragging = false; }
};
