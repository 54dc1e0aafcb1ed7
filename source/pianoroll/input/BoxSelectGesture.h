#pragma once

#include "pianoroll/input/RollGesture.h"

// The rubber band of the Pencil and Point tools: its start stays on the
// content while the view scrolls. On release it selects the notes it
// touches (the Pencil then shows the selection box) or, with the Point
// tool, the pitch points inside it; Shift adds to the selection.
class BoxSelectGesture : public RollGesture
{
public:
    static void arm (RollEditContext& context, const RollPointer& pointer, bool selectsPoints);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
