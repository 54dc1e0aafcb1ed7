#pragma once

#include "pianoroll/input/RollGesture.h"

// A Pencil click on an empty cell places a note there (on the grid unless
// Alt, on the scale while it is locked) and sounds it; the drag that follows
// carries it to other rows and beats, or with Alt sets its length, which the
// next click then uses.
class NewNoteGesture : public RollGesture
{
public:
    // Places the note under the press; false when the cell is taken (nothing
    // is placed and nothing repaints).
    static bool place (RollEditContext& context, const RollPointer& pointer);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::drag; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
