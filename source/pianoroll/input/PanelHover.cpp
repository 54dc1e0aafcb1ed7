/*
 * Picks the cursor over whichever open panel claims the pointer, and tells whether the pointer is
 * over a floating button. panelCursorAt checks the panels in a fixed order and returns the first
 * answer. Returning nothing leaves the choice to the roll's own hover.
 */
#include "pianoroll/input/PanelHover.h"

#include <algorithm>

#include "pianoroll/model/HelpOverlayLayout.h"
#include "pianoroll/model/LinkPanelLayout.h"
#include "pianoroll/model/PreferencesLayout.h"
#include "pianoroll/model/QuickStartLayout.h"
#include "pianoroll/model/QuickStartRows.h"

namespace
{
using Cursor = RollHoverResult::Cursor;

Cursor handOver (bool onControl)
{
    return onControl ? Cursor::pointingHand : Cursor::normal;
}

// Outside the card it returns nothing so later panels are still checked; inside, the hand shows
// over any tab, the close box or the startup strip.
std::optional<Cursor> overQuickStartCard (const RollPaintedControls& controls, juce::Point<float> at)
{
    const auto card = controls.quickStartCardBounds;
    if (! card.contains (at))
        return std::nullopt;
    bool onTab = false;
    for (int tab = 0; tab < quickStartTabCount; ++tab)
        onTab = onTab || quickStartTab (card, tab).contains (at);
    return handOver (onTab || quickStartCloseBox (card).contains (at) || quickStartStartupStrip (card).contains (at));
}

// A row's eye toggles the ghosts; its miniature is picked up and dragged.
Cursor overLinkPanel (const RollEditContext& context, juce::Point<float> at)
{
    const auto* services = context.services;
    // A missing service callback or no link binding leaves no rows to test, so the plain arrow
    // shows.
    if (services == nullptr || ! services->linkBound || ! services->linkBound() || ! services->linkedInstances)
        return Cursor::normal;
    const auto instances = services->linkedInstances();
    // Entries marked isSelf are left out of the count the layout is built from.
    const auto others = (int) std::count_if (instances.begin(), instances.end(), [] (const auto& i) { return ! i.isSelf; });
    const auto layout = LinkPanelLayout::of (context.geometry.getWidth(), others);
    if (layout.close.contains (at))
        return Cursor::pointingHand;
    for (const auto& row : layout.rows)
    {
        if (row.eye.contains (at))
            return Cursor::pointingHand;
        if (row.miniature.contains (at))
            return Cursor::draggingHand;
    }
    return Cursor::normal;
}
} // namespace

std::optional<RollHoverResult::Cursor> panelCursorAt (const RollEditContext& context,
                                                      const RollPaintedControls& controls, juce::Point<float> at)
{
    const auto& model = context.model;
    const auto& panels = model.panels;
    const auto width = context.geometry.getWidth();
    const auto height = context.geometry.getHeight();
    // Unlike the checks below, the card lets a point outside it fall through.
    if (panels.quickStartOpen)
        if (const auto cursor = overQuickStartCard (controls, at))
            return cursor;
    if (panels.preferencesOpen)
        return handOver (PreferencesLayout (width, height).shortcutsButton().contains (at));
    // These panels claim the pointer everywhere but never show a hand.
    if (model.expressionDefaults.open || panels.cameraSettingsOpen)
        return Cursor::normal;
    if (panels.linkPanelOpen)
        return overLinkPanel (context, at);
    if (panels.designPanelOpen || panels.customColours.open)
        return Cursor::normal;
    if (panels.helpOpen)
    {
        const HelpOverlayLayout help (width, height);
        // The customize button's rectangle is rebuilt from the help layout; it gets the hand only
        // while the key editor is closed.
        const juce::Rectangle<float> customize (help.contentLeft(), help.py + help.ph - 52.0f, 240.0f, 40.0f);
        return handOver (! model.helpKeys.editorOpen && customize.contains (at));
    }
    return std::nullopt;
}

bool isOverFloatingButton (const RollEditContext& context, const RollPaintedControls& controls, juce::Point<float> at)
{
    const auto area = context.geometry.getNoteAreaBounds (context.model.lane.getLaneTotalHeight());
    // The small help icon is placed from the note area's bottom-left corner, while the other
    // buttons use the bounds held in controls.
    const juce::Rectangle<float> helpIcon (area.getX() + 6.0f, area.getBottom() - 25.0f, 18.0f, 20.0f);
    return controls.helpButtonBounds.contains (at) || controls.linkButtonBounds.contains (at)
           || controls.keyboardBannerBounds.contains (at) || helpIcon.contains (at);
}
