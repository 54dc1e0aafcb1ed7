#pragma once

#include "pianoroll/input/RollGesture.h"

// A right press in the note area never edits a curve: it deletes, asks the
// roll to open a menu, or arms a request that the release completes. In the
// Context Menu mode the release opens the note's or the point's menu; in the
// Quick Delete mode a release within 250 ms deletes and a longer press opens
// the menu. A drag of more than 4 px cancels a pending menu. A right double
// press ghosts or unghosts the note under it.
class RightClickPress : public RollGesture
{
public:
    static constexpr double holdMs = 250.0;

    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;

    // The milliseconds clock the Quick Delete mode measures presses with.
};
