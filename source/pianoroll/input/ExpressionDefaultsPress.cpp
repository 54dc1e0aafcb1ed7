/*
 * Handles presses and drags while the Expression Defaults panel is open. The layout is recomputed
 * from the current roll size on every press and drag, so hit rectangles always match the panel as
 * painted. A press on a Manual-mode slider records its index in sliderIndex, which arms the drag.
 * Later drags write that slider's value until disarm resets the index to -1.
 */
#include "pianoroll/input/ExpressionDefaultsPress.h"

#include "pianoroll/model/ExpressionDefaultsLayout.h"

namespace
{
ExpressionDefaultsLayout layoutOf (const RollEditContext& context)
{
    return ExpressionDefaultsLayout::of (context.geometry.getWidth(), context.geometry.getHeight());
}
} // namespace

RollPress ExpressionDefaultsPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& defaults = context.model.expressionDefaults;
    if (! defaults.open)
        return RollPress::passedOn;
    const auto layout = layoutOf (context);
    const auto at = pointer.position;
    // Close is tested before the panel bounds, so pressing it closes the panel even though it lies
    // inside them.
    if (layout.close.contains (at) || ! layout.panel.contains (at))
    {
        defaults.open = false;
        return RollPress::takenAndRepaint;
    }
    if (layout.autoTab.contains (at) || layout.manualTab.contains (at))
    {
        // The mode is 1 for Manual and 0 for Auto.
        defaults.mode = layout.manualTab.contains (at) ? 1 : 0;
        return RollPress::takenAndRepaint;
    }
    // In Auto mode the loop runs no iteration, so the sliders ignore the press.
    for (size_t i = 0; defaults.mode == 1 && i < layout.sliders.size(); ++i)
    {
        if (layout.sliders[i].contains (at))
        {
            defaults.sliderIndex = (int) i;
            defaults.manualExpression[i] = ExpressionDefaultsLayout::valueAt (layout.sliders[i], at.x);
            return RollPress::takenAndRepaint;
        }
    }
    // Any other press inside the panel is taken with nothing to repaint, so it never reaches the
    // roll beneath.
    return RollPress::taken;
}

void ExpressionDefaultsPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& defaults = context.model.expressionDefaults;
    const auto i = (size_t) defaults.sliderIndex;
    // Guards against a drag after the panel closed or the mode changed, and against an index
    // outside manualExpression.
    if (! defaults.open || defaults.mode != 1 || i >= defaults.manualExpression.size())
        return;
    defaults.manualExpression[i] = ExpressionDefaultsLayout::valueAt (layoutOf (context).sliders[i], pointer.position.x);
}
