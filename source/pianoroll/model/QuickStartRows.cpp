/*
 * Builds the quick-start card's hint text for each tab and holds the chosen tab in one
 * function-local static that every caller shares. Each tab number is clamped into 0 ..
 * quickStartTabCount - 1 before it picks a name or a case, so an out-of-range tab shows the
 * nearest end tab. Hints that name a shortcut read the key bindings on each call, so a rebinding
 * shows the next time the rows are built.
 */
#include "pianoroll/model/QuickStartRows.h"

#include "settings/KeyBindings.h"

namespace
{
using A = KeyBindingAction;

int& selectedTab()
{
    // Set up on the first call; every roll reads and writes this one value.
    static int tab = 0;
    return tab;
}

// The main key alone, as the hints name it ("J = join").
juce::String keyOf (const KeyBindings& b, int action)
{
    // A key of 0 means no binding, and the hint then starts with an empty key name. The key shows
    // in upper case, so a binding to j reads J.
    const auto key = b.getShortcut (action).key;
    return key == 0 ? juce::String() : juce::String::charToString ((juce::juce_wchar) key).toUpperCase();
}
// Copies the hints into a StringArray in the order given.
juce::StringArray rowsOf (std::initializer_list<juce::String> rows)
{
    juce::StringArray out;
    for (const auto& row : rows)
        out.add (row);
    return out;
}
} // namespace

const char* quickStartTabName (int tab)
{
    static const char* const names[quickStartTabCount] = { "Notes", "Curves", "Select", "Navigate", "Synth", "More", "Trackpad" };
    return names[juce::jlimit (0, quickStartTabCount - 1, tab)];
}

int getQuickStartTab() { return juce::jlimit (0, quickStartTabCount - 1, selectedTab()); }
void setQuickStartTab (int tab) { selectedTab() = juce::jlimit (0, quickStartTabCount - 1, tab); }

juce::StringArray buildQuickStartRows (int tab, const KeyBindings& b, int rightClickMode)
{
    // The highlight-select modifier's display name starts the drag hints of the Notes and Select
    // tabs, so those hints follow that binding.
    const auto modifier = modifierDisplayName (b.getModifierBinding (ModifierAction::highlightSelect));
    // The default case is the Trackpad tab, index 6. After clamping, a tab below 0 shows Notes and
    // one above 6 shows Trackpad.
    switch (juce::jlimit (0, quickStartTabCount - 1, tab))
    {
        case 0:
            // Only right-click mode 1 gives the erase hint; every other mode gives the
            // context-menu hint.
            return rowsOf ({ "Click to place a note", "Alt+drag = set length",
                     rightClickMode == 1 ? "Right-click drag = erase" : "Right-click = context menu",
                     modifier + "+drag to highlight", "Dbl-click for pitch pts", "Alt = free time",
                     "Ctrl = pitch desnap", "Esc = stop all notes" });
        case 1:
            // The join, LFO and ramp hints take their keys from the bindings, while the Ctrl+L and
            // Ctrl+R editor keys are fixed text.
            return rowsOf ({ "Drag pitch points around", "Mid / Alt+click = curve", "Alt+drag handle = bezier",
                     keyOf (b, A::quickJoin) + " = join notes/points",
                     keyOf (b, A::quickLFO) + " = quick LFO, Ctrl+L = editor",
                     keyOf (b, A::quickRamp) + " = quick ramp, Ctrl+R = editor",
                     "Delete = remove points", "Ctrl/Alt+Scroll = zoom" });
        case 2:
            return rowsOf ({ modifier + "+drag = box select", "Hold+drag = whole note", "Shift+click = multi-select",
                     "Ctrl+A = select all", "Ctrl+C / Ctrl+V to copy", "Ctrl+B = duplicate at end",
                     "Shift+drag = duplicate", "Highlight top bar = loop" });
        case 3:
            // The zoomToFit key is named twice, once for all notes and once with a selection.
            return rowsOf ({ "Scroll = pan up/down", "Shift+Scroll / tilt = pan in time", "Mid-click+drag = pan view",
                     "Ctrl+Scroll = H zoom",
                     "Alt+Scroll = V zoom", keyOf (b, A::zoomToFit) + " = zoom to fit all notes",
                     keyOf (b, A::zoomToFit) + " (with selection) = fit sel",
                     keyOf (b, A::cycleFollow) + " = toggle follow mode" });
        case 4:
            // The Synth tab's hints are fixed text; none of them follow the bindings.
            return rowsOf ({ "Click synth panel top right", "Pick an MPE synth for full compat", "Load a VST3 plugin",
                     "Pitch bend range: 48st", "Space = play/stop your DAW", "Esc = kill stuck notes",
                     "Velocity in bottom panel", "Param strip maps CCs" });
        case 5:
            // The shortcuts hint takes its text from getKeysLabel rather than keyOf. The tool
            // hints fit three keys on each row, which keeps the tab at eight rows.
            return rowsOf ({ "Drag+drop file icon = MIDI", "Starting bar sets offset", "File > New Workspace",
                     b.getKeysLabel (A::toggleHelp) + " = shortcuts reference", "Shift+Up/Down = transpose",
                     "Ctrl+Z = undo, Ctrl+Y = redo",
                     keyOf (b, A::toolPencil) + "=Pencil " + keyOf (b, A::toolPoint) + "=Point " + keyOf (b, A::toolSelect) + "=Select",
                     keyOf (b, A::toolCut) + "=Cut " + keyOf (b, A::toolBrush) + "=Brush " + keyOf (b, A::toolStamp) + "=Stamp" });
        default:
            return rowsOf ({ "Two-finger drag = pan view", "Ctrl + scroll = H zoom", "Alt + scroll = V zoom",
                     "Alt+click = mid-click", "Pinch to zoom (if supported)", "Alt+click curve = bend it",
                     "Alt+click point = bezier", "No middle button needed" });
    }
}
