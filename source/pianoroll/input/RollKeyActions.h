#pragma once

#include <functional>

// What the roll's keys open or run that belongs to the generators, the
// commands with dialogs of their own, the oscilloscope and the plug-in host.
// The editor wires them; an unset one does nothing, though its key is still
// taken where the key table says so.
struct RollKeyActions
{
    // Settings stored by a first use, so that the key repeats it at once.
    bool hasQuickStrum = false;
    bool hasQuickChop = false;
    bool hasQuickLfo = false;

    std::function<void()> applyQuickRamp, showRampDialog;
    std::function<void()> applyQuickStrum, showStrumDialog;
    std::function<void()> applyQuickChop, showChopDialog;
    std::function<void()> showUnisonDialog;
    std::function<void()> simplifyExpressionLane, simplifySelectedNotes;
    std::function<void()> joinNotesAtPoints, mergeSelectedNotes, showJoinSettingsDialog;
    std::function<void()> applyQuickLfo;
    std::function<void (int noteId, int firstIndex, int secondIndex)> showPitchLfoDialog;
    // Opens or closes the oscilloscope; true when it is open afterwards.
    std::function<bool()> toggleOscilloscope;
    std::function<void (int noteId, double frequency)> pointOscilloscopeAt;
    std::function<void()> dumpPluginState;
};
