#pragma once

#include "pianoroll/input/RollGesture.h"

// Points of the focus note's curve on the Pressure, Slide and Pan tabs. A
// left press inside the note's span on no point adds one there and drags it;
// a press on a point drags it, or, when it belongs to a lane selection of
// several points, moves the whole selection by the same time and value. With
// Snap on (and no Alt) an added or dragged point takes the roll's grid in
// time and the lane's grid step in value; a group move is never snapped.
// A dragged point may pass its neighbours and stays under the pointer.
class LanePointGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
