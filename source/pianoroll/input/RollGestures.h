#pragma once

#include <memory>
#include <vector>

#include "pianoroll/input/RollGesture.h"

// The roll's press regions in their fixed order, and the three pointer
// handlers over them: a press goes to the first region that takes it, a drag
// to the first armed gesture, a release commits and disarms every armed one.
// There is no separate drag mode.
class RollGestures
{
public:
    // Presses test the regions in the order they were added.
    void add (std::unique_ptr<RollGesture> gesture);

    // Stale gestures (armed by a press whose release was lost) are disarmed
    // first, without committing.
    RollPress press (RollEditContext& context, const RollPointer& pointer) const;
    // False when no gesture is armed.
    bool drag (RollEditContext& context, const RollPointer& pointer) const;
    // False when no gesture was armed.
    bool release (RollEditContext& context, const RollPointer& pointer) const;
    // The cursor of the gesture the drags go to; none when nothing is armed.
    RollDragCursor dragCursor (const RollModel& model) const;

private:
    std::vector<std::unique_ptr<RollGesture>> pressOrder;
};
