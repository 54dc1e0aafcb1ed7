#pragma once

#include "pianoroll/input/RollGesture.h"

// The MPE Expression Defaults panel is modal: while it is open it takes
// every press. Auto and Manual pick the mode; in Manual mode the three
// sliders set the values new notes start from (in Auto mode they only show
// the inherited ones). Close or a press outside closes it.
class ExpressionDefaultsPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.expressionDefaults.sliderIndex >= 0; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.expressionDefaults.sliderIndex = -1; }
};
