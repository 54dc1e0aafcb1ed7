#pragma once

#include "pianoroll/RollEditContext.h"
#include "pianoroll/input/RollPointer.h"

// A double click, alike in every tool: on the ruler it removes the loop
// range; in the note area, with Alt on a curve segment it straightens the
// segment, on a pitch point it removes the point, and on the focus or a
// selected note it adds a point on the curve (Ctrl: at the pointer's pitch).
// Each edit is one undo step.
class RollDoubleClick
{
public:
    // Whether anything changed (the roll then repaints).
    static bool handle (RollEditContext& context, const RollPointer& pointer);

private:
    static bool straightenSegment (RollEditContext& context, const RollPointer& pointer);
    static int noteNearPointer (const RollEditContext& context, juce::Point<float> at);
    static bool addPoint (RollEditContext& context, const RollPointer& pointer, int noteId);
};
