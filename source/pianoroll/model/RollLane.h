#pragma once

// The expression lane at the bottom of the roll.
struct RollLane
{
    int laneHeight {};                        // [uiExprH] px of content, 60 .. 400, persisted
    bool expanded = false;
    int expressionLane = 0;                   // ExpressionLane tab: 0 Velocity, 1 Pressure, 2 Slide, 3 Pan

    // The whole block at the bottom: the 34-pixel header, and when open the
    // content, with an 18-pixel time strip on every tab but Velocity.
    int getLaneTotalHeight() const noexcept
    {
        if (! expanded)
            return 34;
        return laneHeight + (expressionLane == 0 ? 34 : 52);
    }
};
