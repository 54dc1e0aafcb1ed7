/*
 * Handles presses on the quick-start card using its bounds from the last paint. Outside the card,
 * or without header services, the press passes on. Inside, the close box closes the card, a tab
 * switches the shown tab, and the startup strip toggles the show-on-open setting, each with a
 * repaint.
 */
#include "pianoroll/input/QuickStartPress.h"

#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/model/QuickStartLayout.h"
#include "pianoroll/model/QuickStartRows.h"
#include "pianoroll/view/RollPaintedControls.h"
#include "settings/AppSettings.h"

RollPress QuickStartPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& panels = context.model.panels;
    if (! panels.quickStartOpen || context.headerServices == nullptr)
        return RollPress::passedOn;
    const auto card = context.headerServices->getPaintedControls().quickStartCardBounds;
    const auto at = pointer.position;
    if (! card.contains (at))
        return RollPress::passedOn;

    if (quickStartCloseBox (card).contains (at))
    {
        panels.quickStartOpen = false;
        return RollPress::takenAndRepaint;
    }
    for (int j = 0; j < quickStartTabCount; ++j)
    {
        if (quickStartTab (card, j).contains (at))
        {
            setQuickStartTab (j);
            return RollPress::takenAndRepaint;
        }
    }
    if (quickStartStartupStrip (card).contains (at))
    {
        auto& settings = getAppSettings();
        settings.setShowQuickStartOnOpen (! settings.getShowQuickStartOnOpen());
        return RollPress::takenAndRepaint;
    }
    // Presses elsewhere on the card are swallowed without a repaint, so the roll beneath doesn't
    // react.
    return RollPress::taken;
}
