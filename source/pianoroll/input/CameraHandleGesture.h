#pragma once

#include "pianoroll/input/RollGesture.h"

// With the Point tool the camera path's points take bezier handles: a press
// on a handle's end grabs that handle (breaking the pair), a press on a
// point with handles clears them, and a press on a bare point pulls new
// handles once the pointer has moved 8 px. An unbroken pair stays mirrored;
// Shift keeps the handle level or upright.
class CameraHandleGesture : public RollGesture
{
public:
    // The press is one step of the Point tool's own, which calls this after
    // its first test of the notes' handles; the gesture takes no other press.
    static RollPress takePress (RollEditContext& context, const RollPointer& pointer);
    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
