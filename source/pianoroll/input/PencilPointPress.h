#pragma once

#include "pianoroll/input/RollGesture.h"

// A left press in the note area with the Pencil or the Point tool: the
// steps that place notes, add pitch points and grab what lies under the
// pointer (handles, points, segments, note edges, end markers, note bodies)
// in their fixed order, each arming the gesture that carries the drag.
class PencilPointPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
