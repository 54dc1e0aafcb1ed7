#pragma once

#include "pianoroll/input/RollGesture.h"

// Stretches the selection by a handle of its box: the notes keep their
// places within the box in time and pitch, their lengths scale with its
// width and their pitch curves with its height. The box keeps at least a
// quarter beat and a semitone; the grid applies unless Ctrl. One undo step,
// pushed when the handle is pressed.
class SelectionScaleGesture : public RollGesture
{
public:
    static void arm (RollEditContext& context, int handle);

    RollPress press (RollEditContext&, const RollPointer&) const override { return RollPress::passedOn; }
    bool isArmed (const RollModel& model) const override { return model.timelineDrags.selectionScale.active; }
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override { model.timelineDrags.selectionScale = {}; }
};
