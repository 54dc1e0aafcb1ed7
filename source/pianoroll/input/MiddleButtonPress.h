#pragma once

#include "pianoroll/input/RollGesture.h"

// The middle button with any tool: on a pitch point it clears the point's
// handles or pulls new ones; on a segment it bends it, or straightens it
// when pressed twice soon and near. It takes every middle press.
class MiddleButtonPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
