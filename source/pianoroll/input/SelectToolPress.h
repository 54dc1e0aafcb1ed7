#pragma once

#include "pianoroll/input/RollGesture.h"

// The Select tool's press in the note area: on a handle of the selection's
// box it starts scaling the selection; on a selected note it picks the
// selection up to move it (Shift: to move a copy of it); anywhere else it
// starts a rubber band, which replaces the selection unless Shift adds to it.
class SelectToolPress : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
};
