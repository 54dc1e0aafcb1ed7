#pragma once

#include "pianoroll/input/RollGesture.h"

// The Velocity tab's content: a press sets the velocity (or, on the Release
// sub-tab, the release velocity) of the stem or head under it to the
// pointer's height, and dragging paints every stem it crosses. A press
// between stems changes nothing but still paints once dragged. The whole
// stroke is one undo step, taken at its first change.
class VelocityPaintGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.lane.drags.velocityPainting; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
