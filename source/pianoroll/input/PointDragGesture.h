#pragma once

#include "pianoroll/input/RollGesture.h"

// Dragging a pitch point of the focus note, or every selected point with it
// (Point tool). The point moves in grid steps and whole semitones (Alt and
// Ctrl free them), within the bend range and, while locked, on the scale.
// Past the note's ends the first and last points stretch or trim the note;
// points the moved end crushes are dropped.
class PointDragGesture : public RollGesture
{
public:
    // Grabs point k of note n: one undo step, and a preview at its value.
    static void arm (RollEditContext& context, const RollPointer& pointer, int noteId, int index,
                     bool clearSelectedPoints);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::drag; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
