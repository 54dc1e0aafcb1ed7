#pragma once

#include "pianoroll/input/RollGesture.h"

// A right double press in the note area, with any tool, starts painting
// ghosts: the note under the press, and every note the drag then crosses,
// takes the opposite of the first note's ghosted state. Starting on empty
// space paints nothing until the drag reaches a note. The stroke is one undo
// step, taken at its first change.
class GhostPaintGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override { return model.menus.ghostBrush.active; }
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::erase; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
