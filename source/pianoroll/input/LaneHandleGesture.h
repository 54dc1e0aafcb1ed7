#pragma once

#include "pianoroll/input/RollGesture.h"

// Bezier handles of the focus note's lane points. A press on a handle's end
// (any button) drags it; Alt or the middle button on a point without handles
// pulls new ones once the pointer is 8 px away, on the side it moves to; the
// middle button on a point with handles drags its out-handle; Alt on a point
// with handles straightens it. Shift keeps the handle at multiples of 45
// degrees. Unbroken points mirror the other side; the other selected points
// take the same handle.
class LaneHandleGesture : public RollGesture
{
public:
    static constexpr float pullDistance = 8.0f;

    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
