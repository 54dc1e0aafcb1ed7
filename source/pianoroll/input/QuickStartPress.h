#pragma once

#include "pianoroll/input/RollGesture.h"

// The quick-start card takes only the presses inside it, as last painted:
// its close box, its tabs and "Show on startup". A press outside it goes on
// to the roll and leaves the card open.
class QuickStartPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
