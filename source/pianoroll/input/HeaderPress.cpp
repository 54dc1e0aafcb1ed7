/*
 * Routes presses on the roll's header controls, using the rectangles from the last paint through
 * getPaintedControls. The help and Link corner buttons are tested first, at any height. All other
 * controls only count inside the band from y 0 to 44, outside the tool zone. pressStrip then tests
 * each control in order, and the first hit wins. An arrow press changes its playback value and
 * stores the arrow's number in headerHover, which keeps isArmed true until disarm clears it.
 */
#include "pianoroll/input/HeaderPress.h"

#include <algorithm>

#include "pianoroll/input/RollHeaderServices.h"
#include "pianoroll/model/OverlayPainters.h"
#include "pianoroll/view/RollPaintedControls.h"

namespace
{
// Each arrow press moves the value by a quarter.
constexpr double arrowStep = 0.25;

// For width 1000 the zone runs from x 736 to 994, above y 40.
bool isInToolZone (juce::Point<float> at, int width)
{
    return at.x >= (float) width - 264.0f && at.x <= (float) width - 6.0f && at.y < 40.0f;
}

// The value is never below 1: 1.0 with step -1 gives 0.75, which is raised back to 1.0. The arrow
// numbers are 1 to 4.
RollPress pressArrow (RollModel& model, double& value, int step, int arrow)
{
    value = std::max (1.0, value + arrowStep * step);
    model.overlays.headerHover = arrow;
    return RollPress::takenAndRepaint;
}

RollPress pressStrip (RollEditContext& context, RollHeaderServices& services, juce::Point<float> at)
{
    const auto& c = services.getPaintedControls();
    auto& model = context.model;
    auto& playback = model.playback;
    // Order matters where rectangles overlap: the earlier test wins.
    if (c.startBarValueBounds.contains (at))
    {
        services.promptStartAtBar();
        return RollPress::taken;
    }
    if (c.startBarMinusBounds.contains (at))
        return pressArrow (model, playback.loopStartBar, -1, 1);
    if (c.startBarPlusBounds.contains (at))
        return pressArrow (model, playback.loopStartBar, 1, 2);
    if (c.loopCountValueBounds.contains (at))
    {
        services.promptLoopCount();
        return RollPress::taken;
    }
    if (c.loopCountMinusBounds.contains (at))
        return pressArrow (model, playback.loopCount, -1, 3);
    if (c.loopCountPlusBounds.contains (at))
        return pressArrow (model, playback.loopCount, 1, 4);
    // Unbound, the switch shows "on" but there is nothing to switch: the
    // press goes on to the next control.
    if (c.playbackSwitchBounds.contains (at) && services.togglePlaybackOutput())
        return RollPress::takenAndRepaint;
    if (c.spaceSwitchBounds.contains (at))
    {
        playback.spaceBarToHost = ! playback.spaceBarToHost;
        return RollPress::takenAndRepaint;
    }
    // Any other press in the strip is still taken, without a repaint, so it does not reach the
    // notes.
    if (c.toolsMenuButtonBounds.contains (at))
        services.showToolsMenu();
    return RollPress::taken;
}
} // namespace

RollPress HeaderPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    // Without header services there are no controls to hit, and the middle button is never handled
    // here.
    if (context.headerServices == nullptr || pointer.middleButton)
        return RollPress::passedOn;
    auto& services = *context.headerServices;
    const auto at = pointer.position;
    const auto& c = services.getPaintedControls();
    auto& panels = context.model.panels;

    // The corner buttons float over the note area, wherever they are drawn.
    if (c.helpButtonBounds.contains (at))
    {
        // While overlayPainters::quickStart is false this can only close the panel.
        panels.quickStartOpen = overlayPainters::quickStart && ! panels.quickStartOpen;
        return RollPress::takenAndRepaint;
    }
    if (c.linkButtonBounds.contains (at))
    {
        panels.linkPanelOpen = ! panels.linkPanelOpen;
        return RollPress::takenAndRepaint;
    }

    // Presses below the strip or on the tool buttons are left for other regions.
    if (at.y < 0.0f || at.y >= 44.0f || isInToolZone (at, context.geometry.getWidth()))
        return RollPress::passedOn;
    return pressStrip (context, services, at);
}

bool HeaderPress::isArmed (const RollModel& model) const
{
    // Only arrow presses set a nonzero hover.
    return model.overlays.headerHover != 0;
}

void HeaderPress::disarm (RollModel& model) const
{
    model.overlays.headerHover = 0;
}
