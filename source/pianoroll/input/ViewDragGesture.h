#pragma once

#include "pianoroll/input/RollGesture.h"

// A middle press off the curves drags the view: plainly it pans (the
// content follows the pointer), with Ctrl dragging up zooms the pitch rows
// in about the pressed row, with Alt the beats about the pressed beat, 0.4 %
// a pixel. Only the view changes, so no undo step is taken.
class ViewDragGesture : public RollGesture
{
public:
    // Arms the drag at the press; the middle-button press calls it.
    static void start (RollEditContext& context, const RollPointer& pointer);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override { return model.viewDrags.view.active; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.viewDrags.view.active = false; }
};
