#pragma once

#include "pianoroll/input/RollGesture.h"

// An erase stroke: every note the pointer crosses is deleted. The whole
// stroke is one undo step, taken at its first deleted note, so that a long
// stroke cannot push the rest of the history out.
class EraseGesture : public RollGesture
{
public:
    // `undoPushed`: the press already took the stroke's undo step (it
    // deleted the note under it).
    static void arm (RollModel& model, bool undoPushed = false);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::erase; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
