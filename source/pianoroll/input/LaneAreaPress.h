#pragma once

#include "pianoroll/input/RollGesture.h"

// The rest of the lane block: a press there that no lane region took
// belongs to the lane all the same and never reaches the note area.
class LaneAreaPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
