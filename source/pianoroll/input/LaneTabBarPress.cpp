/*
 * Sends a press in the lane header to the piece of lane state it changes, trying each area in a
 * fixed order. A collapsed header can only be opened. An open one tries the tabs first, then Snap
 * on a curve tab or the Velocity sub-tabs, and then the title area, which closes the lane. Every
 * press in the header is taken, so nothing below it sees the press.
 */
#include "pianoroll/input/LaneTabBarPress.h"

#include "pianoroll/input/LaneEditing.h"

RollPress LaneTabBarPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto lane = laneEditing::geometryOf (context);
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;
    if (! lane.isInHeader (y))
        return RollPress::passedOn;

    auto& state = context.model.lane;
    if (! state.expanded)
    {
        // While collapsed, a press right of the toggle area is swallowed and does not open the
        // lane.
        if (x >= LaneGeometry::toggleRight)
            return RollPress::taken;
        state.expanded = true;
        return RollPress::takenAndRepaint;
    }

    if (const auto tab = lane.tabAt (x, y); tab >= 0)
    {
        state.expressionLane = LaneGeometry::laneOfTab (tab);
        return RollPress::takenAndRepaint;
    }
    // Snap is hit-tested only on curve tabs and the sub-tabs only on the Velocity tab, so each
    // area exists on one kind of tab.
    if (state.isCurveTab() && lane.isOnSnap (x, y))
    {
        state.snap = ! state.snap;
        return RollPress::takenAndRepaint;
    }
    if (! state.isCurveTab())
    {
        if (const auto k = lane.subTabAt (x, y); k >= 0)
        {
            state.velocitySubTab = k;
            return RollPress::takenAndRepaint;
        }
    }
    if (x < LaneGeometry::toggleRight)
    {
        state.expanded = false;
        return RollPress::takenAndRepaint;
    }
    return RollPress::taken;
}
