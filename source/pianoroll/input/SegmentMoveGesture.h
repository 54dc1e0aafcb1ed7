#pragma once

#include "pianoroll/input/RollGesture.h"

// Moving one segment of a curved note whole: the Pencil's press on a curved
// note's body grabs the segment under it as well as the note. A drag moves
// the segment's two points (the note stretches when they are its ends);
// held still for 400 ms, the press gives way to the selection box.
class SegmentMoveGesture : public RollGesture
{
public:
    static constexpr std::int64_t holdTimeoutMs = 400;

    // Arms the pending edit of the segment under the press of note n.
    static void arm (RollEditContext& context, const RollPointer& pointer, int noteId);
    // The editor's tick: ends a pending edit held still long enough. True
    // when it did.
    static bool checkTimeout (RollEditContext& context);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::drag; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
