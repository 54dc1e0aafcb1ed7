#pragma once

#include "pianoroll/input/RollGesture.h"

// The Preferences panel takes every press while open: a press inside acts on
// the control under it or does nothing, one outside closes the panel.
// "Customize Shortcuts" hands over to the help overlay's shortcut editor.
//
// The trackpad speed slider follows the pointer from its press to the
// release. The speed changes in memory at every event, but the settings file
// is written once, at the release: rewriting it at each mouse event made the
// drag stutter.
class PreferencesPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.panels.trackpadSliderDragging; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
