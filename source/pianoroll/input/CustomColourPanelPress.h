#pragma once

#include "pianoroll/input/RollGesture.h"

// The Custom Colors panel is modal: while it is open it takes every press.
// The picker, the modes, the presets and the saved designs edit the design
// in the panel only; the line thickness and the point colour change the
// panel's note and the selected notes at once, one undo step per press (a
// thickness drag continues the press's step). Apply writes the colours,
// Cancel or a press outside leaves them.
class CustomColourPanelPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
