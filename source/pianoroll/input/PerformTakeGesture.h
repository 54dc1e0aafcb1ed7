#pragma once

#include "pianoroll/input/RollGesture.h"

// The Perform tool's press while the sketch plays: it starts recording the
// pitch under the pointer against the playhead (the roll's timer samples
// it), and the release turns the take into one note with a pitch curve.
// While the sketch is stopped the press does nothing.
class PerformTakeGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
