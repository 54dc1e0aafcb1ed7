#pragma once

#include "pianoroll/input/RollGesture.h"

// Presses on the header strip and its corner buttons: the help (quick-start)
// and Link toggles, the Start At Bar and Loop Count values (typed prompts)
// and their arrows (quarter steps, never below 1), the playback and Space
// switches and the tools menu button. An arrow stays drawn pressed until
// the release. The tool buttons at the strip's right end are not this
// region's, and a press on none of the controls does nothing.
class HeaderPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void disarm (RollModel& model) const override;
};
