#pragma once

#include "pianoroll/input/RollGesture.h"

// Notes, before any region takes a press, whether it landed on a note that
// was neither the focus note nor selected: the double click that follows a
// press adds a pitch point only to a note that was already chosen. It never
// takes the press.
class NoteUnderPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
