#pragma once

#include "pianoroll/input/RollGesture.h"

// The Stamp tool's press in the note area. On empty space it starts
// placing the current chord: the drag stretches it, the release places it
// as one undo step, each note with the default expression lanes. On a
// note it moves that note, or the selection it belongs to; Shift or the
// highlight-select modifier toggle the note in the selection instead, and
// the highlight-select modifier on empty space draws a selection box. All
// of these hide the chord's ghost until the release (StampGhostVeil).
class StampGesture : public RollGesture
{
public:
    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;
};
