#pragma once

#include "pianoroll/input/RollGesture.h"

// A right press in the note area never edits a curve: it deletes, asks the
// roll to open a menu, or arms a request that the release completes. In the
// Context Menu mode the release opens the note's or the point's menu; in the
// Quick Delete mode a release within 250 ms deletes and a longer press opens
// the menu. A drag of more than 4 px cancels a pending menu. A press on
// empty space arms the erase stroke.
class RightClickPress : public RollGesture
{
public:
    static constexpr double holdMs = 250.0;

    RollPress press (RollEditContext& context, const RollPointer& pointer) const override;
    bool isArmed (const RollModel& model) const override;
    void drag (RollEditContext& context, const RollPointer& pointer) const override;
    void release (RollEditContext& context, const RollPointer& pointer) const override;
    void disarm (RollModel& model) const override;

    // The editor's tick: a Quick Delete press held 250 ms becomes the request
    // for its note's or point's menu, so the menu opens while the button is
    // still down and the release then deletes nothing. True when it asked
    // for a menu.
    static bool checkHold (RollEditContext& context);
};
