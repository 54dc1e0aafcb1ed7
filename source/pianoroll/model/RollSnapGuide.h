#pragma once

// Where a press would land while the Point tool (with Ctrl or Alt) or the
// Cut tool snaps: a vertical line at x and a horizontal one at y, in pixels.
// The hover sets it, the roll's paint draws it.
struct RollSnapGuide
{
    bool visible = false;
    float x = 0.0f;
    float y = 0.0f;

    bool operator== (const RollSnapGuide& other) const noexcept
    {
        return visible == other.visible && (! visible || (x == other.x && y == other.y));
    }
    bool operator!= (const RollSnapGuide& other) const noexcept { return ! (*this == other); }
};
