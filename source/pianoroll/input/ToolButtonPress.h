#pragma once

#include "pianoroll/input/RollGesture.h"

// The seven tool buttons at the header's right end: a left or right press
// on one makes its tool current (the roll then shows that tool's cursor).
class ToolButtonPress : public RollGesture
{
public:
    static constexpr int numButtons = 7;

    // The button under (x, y) for a roll `width` pixels wide, or -1.
    static int buttonAt (float x, float y, int width) noexcept;

    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
