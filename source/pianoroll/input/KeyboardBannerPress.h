#pragma once

#include "pianoroll/input/RollGesture.h"

// The banner that says the computer keyboard plays notes opens the keyboard's
// dialog, where it is switched off, when pressed. It lies over the notes, so
// it takes its press before them.
class KeyboardBannerPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
