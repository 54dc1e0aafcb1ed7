#pragma once

#include "pianoroll/input/RollGesture.h"

// The key strip plays its keys on channel 16: a press sounds the key under
// it, sliding along the strip plays each key in turn, the release stops the
// last one. An unbound roll has nothing to sound and ignores the press.
class KeyStripGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.overlays.keyStripNote >= 0; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.overlays.keyStripNote = -1; }
};
