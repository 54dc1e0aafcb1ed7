#pragma once

#include <functional>

#include "engine/Lane.h"

// What the roll's menus open that other parts of the program build: the
// generator dialogs, the colour panel and the simplifiers. Each is assigned
// by its owner; a menu item whose hook is unset does nothing.
struct RollDialogHooks
{
    std::function<void()> showArpDialog;
    std::function<void()> showTuneDialog;
    std::function<void()> showTunePointsDialog;
    std::function<void()> showUnisonDialog;
    std::function<void()> showChopDialog;
    std::function<void()> showStrumDialog;
    std::function<void()> showRampDialog;
    std::function<void()> showJoinSettingsDialog;
    std::function<void()> showScaleHighlightDialog;
    std::function<void()> showKeyboardMidiDialog;
    std::function<void (int noteId, int firstPoint, int lastPoint)> showPitchLfoDialog;
    std::function<void (int noteId, Lane lane, int firstPoint, int lastPoint)> showExpressionLfoDialog;
    std::function<void (int noteId)> openCustomColours;
    std::function<void()> openExpressionDefaults;
    std::function<void()> simplifySelectedNotes;
    std::function<void()> simplifyExpressionLane;
    std::function<void()> copySelectedNotes;   // what Ctrl+C does
    // The Edit / Bake / Delete menu of a stored LFO item, at a screen point.
    std::function<void (int noteId, int itemIndex, int screenX, int screenY)> showPitchLfoMenu;
    std::function<void (int noteId, int itemIndex, int screenX, int screenY)> showExpressionLfoMenu;

    template <typename Hook, typename... Args>
    static void call (const Hook& hook, Args... args)
    {
        if (hook)
            hook (args...);
    }
};
