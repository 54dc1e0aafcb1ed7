#pragma once

#include "pianoroll/input/RollGesture.h"

// Moving the pressed note, or the selection with it: the anchor lands on the
// grid (Alt frees it) and every note moves by whole semitones (Ctrl bends
// the curves by the fraction on top). With Shift at the press, 5 px of
// movement copies the selection and the copies move instead; a Shift press
// that never gets there adds a pitch point on release.
class NoteMoveGesture : public RollGesture
{
public:
    // The press on note n's body (Shift: the duplicate is pending).
    static void arm (RollEditContext& context, const RollPointer& pointer, int noteId, bool duplicate);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    RollDragCursor dragCursor (const RollModel&) const override { return RollDragCursor::drag; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
