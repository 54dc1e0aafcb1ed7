#pragma once

#include "pianoroll/input/RollGesture.h"

// Carries the play-start marker along the ruler, on the grid unless Alt.
class PlayStartGesture : public RollGesture
{
public:
    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override { return model.overlays.playStartDragging; }
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::move; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.overlays.playStartDragging = false; }
};
