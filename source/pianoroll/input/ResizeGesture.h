#pragma once

#include "pianoroll/input/RollGesture.h"

// Resizing notes at an edge: the end edge changes every resized note's
// length by the same amount, the start edge trims them while their ends
// stay; neither leaves a note shorter than 1/64 beat. A press on a curved
// note's end marker waits for 4 px of movement before it resizes; released
// sooner it places a note instead. The release gives bent notes an explicit
// end point and re-takes their LFOs.
class ResizeGesture : public RollGesture
{
public:
    // The pressed note's start edge (with the selection it belongs to).
    static void armStartEdge (RollEditContext& context, int noteId);
    // The pressed note's end edge (with the selection it belongs to).
    static void armEndEdge (RollEditContext& context, int noteId);
    // An end marker's press, which resizes only once it moves.
    static void armPending (RollEditContext& context, const RollPointer& pointer, int noteId);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    // Not before a pending resize becomes one.
    RollDragCursor dragCursor (const RollModel& model) const override
    {
        return model.overlays.resizing ? RollDragCursor::drag : RollDragCursor::none;
    }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
