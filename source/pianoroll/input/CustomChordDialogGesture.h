#pragma once

#include "pianoroll/input/RollGesture.h"

// The Create Custom Chord dialog of the Stamp tool: while it is open it
// takes every left press (outside it closes it), toggles intervals, names
// and saves the chord, and is moved by its title strip.
class CustomChordDialogGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
