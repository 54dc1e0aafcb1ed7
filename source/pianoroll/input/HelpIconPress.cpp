/*
 * Toggles the help overlay for a press inside an 18 by 20 box, 6 px in from the note area's left
 * edge and 25 px up from its bottom.
 */
#include "pianoroll/input/HelpIconPress.h"

namespace
{
juce::Rectangle<float> iconBounds (const RollEditContext& context)
{
    const auto area = context.geometry.getNoteAreaBounds (context.model.lane.getLaneTotalHeight());
    return { area.getX() + 6.0f, area.getBottom() - 25.0f, 18.0f, 20.0f };
}
} // namespace

RollPress HelpIconPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (! iconBounds (context).contains (pointer.position))
        return RollPress::passedOn;
    auto& panels = context.model.panels;
    panels.helpOpen = ! panels.helpOpen;
    return RollPress::takenAndRepaint;
}
