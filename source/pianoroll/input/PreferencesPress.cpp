/*
 * Routes presses on the open Preferences panel, laid out from the view's width and height. press
 * checks outside-the-panel and the close box first, then the shortcut button, the trackpad slider,
 * the choice rows and the check rows, in that order. Only the slider arms a drag: the press holds
 * the settings' saves, and drag keeps setting the speed from x. release goes through disarm, which
 * clears the flag and releases the saves.
 */
#include "pianoroll/input/PreferencesPress.h"

#include "pianoroll/model/PreferencesLayout.h"
#include "settings/AppSettings.h"

namespace
{
PreferencesLayout layoutOf (const RollEditContext& context)
{
    // Recomputed on every call, so hit areas follow the current size.
    return { context.geometry.getWidth(), context.geometry.getHeight() };
}

// The shortcut editor lives in the help overlay; it opens with nothing being
// captured and no message from an earlier visit.
void openShortcutEditor (RollModel& model)
{
    model.panels.preferencesOpen = false;
    model.panels.helpOpen = true;
    auto& help = model.helpKeys;
    help.editorOpen = true;
    help.captureActive = false;
    help.statusText = {};
    help.scroll = 0.0f;
}

bool pressChoice (const PreferencesLayout& l, juce::Point<float> at, AppSettings& settings)
{
    // Two right-click modes, numbered 0 and 1 by their row.
    for (int mode = 0; mode < 2; ++mode)
    {
        if (l.optionRow (mode).contains (at))
        {
            settings.setRightClickMode (mode);
            return true;
        }
    }
    // The scale hit areas map in order to 100, 150 and 200.
    const int scales[] = { 100, 150, 200 };
    for (int i = 0; i < 3; ++i)
    {
        if (l.scaleHit (i).contains (at))
        {
            settings.setUiScale (scales[i]);
            return true;
        }
    }
    for (int i = 0; i < 5; ++i)
    {
        if (l.windUpHit (i).contains (at))
        {
            // The follow offset is the hit index itself, 0 to 4.
            settings.setFollowOffset ((double) i);
            return true;
        }
    }
    return false;
}

void pressCheckRow (const PreferencesLayout& l, juce::Point<float> at, AppSettings& settings, RollModel& model)
{
    // Row 0 toggles timeline auto-expand and row 1 toggles hiding ghosts during playback; a press
    // in neither does nothing.
    if (l.checkRow (0).contains (at))
    {
        const bool wasOn = settings.getAutoExpandTimeline();
        settings.setAutoExpandTimeline (! wasOn);
        // The timeline keeps its longest length again, starting over from
        // its first one.
        if (wasOn)
            model.view.contentBeats = model.view.maxContentBeats = 64;
    }
    else if (l.checkRow (1).contains (at))
        settings.setHideGhostsDuringPlayback (! settings.getHideGhostsDuringPlayback());
}
} // namespace

RollPress PreferencesPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    if (! model.panels.preferencesOpen)
        return RollPress::passedOn;
    const auto l = layoutOf (context);
    const auto at = pointer.position;
    auto& settings = getAppSettings();

    // Closing comes first, so a press on the close box never reaches a control beneath it.
    if (! l.panel().contains (at) || l.closeBox().contains (at))
        model.panels.preferencesOpen = false;
    else if (l.shortcutsButton().contains (at))
        openShortcutEditor (model);
    else if (l.trackpadSlider().contains (at))
    {
        // Saves are held until release, and the first speed is set from the press point.
        settings.holdSaves();
        model.panels.trackpadSliderDragging = true;
        settings.setTrackpadScrollSpeed (l.speedAt (at.x));
    }
    else if (! pressChoice (l, at, settings))
        pressCheckRow (l, at, settings, model);
    // Every press is taken while the panel is open, even one that hit nothing.
    return RollPress::takenAndRepaint;
}

void PreferencesPress::drag (RollEditContext& context, const RollPointer& pointer) const
{
    getAppSettings().setTrackpadScrollSpeed (layoutOf (context).speedAt (pointer.position.x));
}

void PreferencesPress::release (RollEditContext& context, const RollPointer&) const
{
    disarm (context.model);
}

void PreferencesPress::disarm (RollModel& model) const
{
    model.panels.trackpadSliderDragging = false;
    // Paired with the holdSaves in press; release reaches it through disarm.
    getAppSettings().releaseSaves();
}
