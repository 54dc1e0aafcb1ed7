#pragma once

#include "pianoroll/input/RollGesture.h"

// The "X" on the progress panel of a running audio analysis: a press on it
// cancels the analysis. The panel is drawn over the note area, so the press
// is taken before any tool sees it.
class ScanCancelPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
