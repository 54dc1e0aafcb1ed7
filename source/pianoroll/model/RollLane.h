#pragma once

// The expression lane at the bottom of the roll.
struct RollLane
{
    int laneHeight {};                        // [uiExprH] px of content, 60 .. 400, persisted
};
