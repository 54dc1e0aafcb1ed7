#pragma once

#include "pianoroll/input/RollGesture.h"

// Camera Settings is modal: while it is open it takes every press. The
// Right-Click Follow row toggles its setting; the two sliders follow the
// pointer in the settings record and write settings.json once, at the
// release, so a drag never waits on the disk. A press outside closes it.
class CameraSettingsPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
