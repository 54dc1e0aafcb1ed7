#pragma once

#include "pianoroll/input/RollGesture.h"

// Dragging a Bezier handle of a pitch point: the pair turns together unless
// the point's handles are broken (Ctrl then swings the other side by the
// opposite amount); Shift locks an axis. A pull of new handles waits 8 px
// and lets the drag's direction pick the side. Every other selected point
// gets the same handles.
class HandleDragGesture : public RollGesture
{
public:
    // Grabs the in- or out-handle of point k, breaking the pair when asked.
    static void grab (RollEditContext& context, const RollPointer& pointer, int noteId, int index, bool isIn, bool breakPair);
    // Pulls new handles out of a point without any.
    static void pull (RollEditContext& context, const RollPointer& pointer, int noteId, int index);
    // The point's handles when it has some; otherwise new ones are pulled.
    static void clearOrPull (RollEditContext& context, const RollPointer& pointer, PointRef point);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
