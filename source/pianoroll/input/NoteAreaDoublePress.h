#pragma once

#include "pianoroll/input/RollGesture.h"

// The second press of a double click in the note area arms nothing: the
// double-click handler acts on it.
class NoteAreaDoublePress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
