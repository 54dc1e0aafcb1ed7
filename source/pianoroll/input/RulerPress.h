#pragma once

#include "pianoroll/input/RollGesture.h"

// Presses on the ruler and on the rest of the strips around the note area
// that no earlier region took. On the ruler a press moves the play-start
// marker (or grabs the loop-end marker near the timeline's end); with the
// Select tool, or a right press with the Pencil or Point tool, it starts a
// loop range. Elsewhere in the strips a press does nothing.
class RulerPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
