#pragma once

#include "pianoroll/input/RollGesture.h"

// Carries the selected notes as a block, by whole rows and by grid steps
// (free with Alt). Armed with Shift it first leaves the originals in place
// and moves copies of them, once the pointer has gone 5 px. The whole drag,
// copies included, is one undo step, pushed when something first changes.
class SelectionMoveGesture : public RollGesture
{
public:
    static void arm (RollEditContext& context, const RollPointer& pointer);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override { return model.timelineDrags.selectionMove.active; }
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::move; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
