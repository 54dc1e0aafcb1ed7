#pragma once

#include "pianoroll/input/RollGesture.h"

// The Cut tool's stroke: a line from the press to the pointer, on grid lines
// unless Alt, on row centres with Shift. The release slices every note the
// line crosses, as one undo step; a line of 5 px or less cuts nothing.
class CutLineGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.overlays.cutLineDragging; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.overlays.cutLineDragging = false; }
};
