#pragma once

#include "pianoroll/input/RollGesture.h"

// The Link panel, while open and bound, takes every press: the close box and
// any press outside close it, an eye hides or shows that instance's ghost
// notes, and a press on a miniature picks up copies of that instance's notes
// and closes the panel. The drag then only moves them; a release over the
// note area adds them to this sketch where they were, as one undo step.
class LinkPanelPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::draggingHand; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
