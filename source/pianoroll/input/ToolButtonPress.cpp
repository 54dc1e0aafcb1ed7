/*
 * Turns a left or right press on one of the header's tool buttons into the current tool; every
 * other press is passed on to later gestures.
 */
#include "pianoroll/input/ToolButtonPress.h"

int ToolButtonPress::buttonAt (float x, float y, int width) noexcept
{
    // Only the strip from y 5 to 39 holds buttons; anything above or below misses every button.
    if (y < 5.0f || y > 39.0f)
        return -1;
    // For a roll 800 pixels wide the row starts at x 536, and button j covers [536 + 37j, 572 +
    // 37j), so a one-pixel gap between buttons belongs to none.
    const auto x0 = (float) width - 264.0f;
    for (int j = 0; j < numButtons; ++j)
    {
        const auto left = x0 + 37.0f * (float) j;
        if (x >= left && x < left + 36.0f)
            return j;
    }
    return -1;
}

RollPress ToolButtonPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (! pointer.leftButton && ! pointer.rightButton)
        return RollPress::passedOn;
    const auto button = buttonAt (pointer.position.x, pointer.position.y, context.geometry.getWidth());
    if (button < 0)
        return RollPress::passedOn;
    // The button index is stored directly as the tool number.
    context.model.tools.currentTool = button;
    return RollPress::takenAndRepaint;
}
