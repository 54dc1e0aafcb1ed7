#pragma once

#include <set>

#include "pianoroll/menus/RollMenuItem.h"

// The menu of the selected points of the focus note's expression lane.
struct LanePointsMenuId
{
    enum : int { deletePoints = 1, copyValue = 2, pasteValue = 3, addLfo = 4, simplify = 5 };
};

// What the menu shows: how many points are selected, the pressed point's
// value and whether its index lies inside the lane, the copied value.
struct LanePointsMenuFacts
{
    int selectedCount = 1;
    double pressedValue = 0.0;
    bool pressedInside = true;
    double clipboard = -1.0;
};

RollMenuItems buildLanePointsMenu (const LanePointsMenuFacts& facts);

// The single "Add LFO..." item between two lane points.
RollMenuItems buildLaneSegmentMenu();
