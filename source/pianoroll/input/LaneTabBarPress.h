#pragma once

#include "pianoroll/input/RollGesture.h"

// The lane's header: opening and closing the lane by its title, the four
// tabs, Strike and Release on the Velocity tab and Snap on the curve tabs.
// It takes every press in the header.
class LaneTabBarPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
