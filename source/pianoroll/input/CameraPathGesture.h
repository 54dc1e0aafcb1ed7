#pragma once

#include "pianoroll/input/RollGesture.h"

// The Camera tool draws the path the follow camera tracks while the sketch
// plays: a press near a point (12 px) grabs it, elsewhere it adds a point on
// the grid (exactly with Alt) in beat order, and the drag carries the
// grabbed point, which may pass its neighbours. The path is the roll's, not
// the sketch's notes, so none of this is an undo step.
class CameraPathGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::drag; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.overlays.cameraPointIndex = -1; }
};
