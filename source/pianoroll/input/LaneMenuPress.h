#pragma once

#include "pianoroll/input/RollGesture.h"

// A right press on the focus note's curve in the expression lane: on a lane
// point it opens the selected points' menu, over a stored LFO item of the
// shown lane the item's menu, between two points the "Add LFO..." menu.
// The press only asks for the menu; the roll opens it after the press.
class LaneMenuPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
