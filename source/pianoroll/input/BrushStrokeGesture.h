#pragma once

#include "pianoroll/input/RollGesture.h"

// The Brush tool paints a pitch line and sounds it on channel 16, bending
// the preview as it goes; Shift or the right button holds it on the last
// whole semitone. The release makes the note, one undo step with the
// press. With the highlight-select modifier the press selects instead.
class BrushStrokeGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.brush.active; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;

private:
    static RollPress select (RollEditContext& context, const RollPointer& pointer);
};
