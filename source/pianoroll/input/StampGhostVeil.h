#pragma once

#include "pianoroll/input/RollGesture.h"

// Keeps the chord's ghost hidden while a Stamp press selects, moves or
// boxes notes. It comes last in the order, so the move or box armed by the
// same press takes the drag; the release, which ends every armed gesture,
// lifts the veil.
class StampGhostVeil : public RollGesture
{
public:
    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
