#pragma once

#include "pianoroll/input/RollGesture.h"

// The small "?" in the note area's bottom-left corner shows or hides the help
// overlay, as the FILE menu's "Help..." shows it. The icon is drawn on every
// frame at a fixed place, so its rectangle follows from the note area.
class HelpIconPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
