#pragma once

#include "pianoroll/input/RollGesture.h"

// The time strip over the curve tabs, inside the focus note's span: a left
// press sets and drags the lane cursor, a right press draws a time range,
// whose release selects the lane points inside it.
class LaneTimeStripGesture : public RollGesture
{
public:
    // A range shorter than this (of the note) is dropped on release.
    static constexpr double minRange = 0.005;

    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
