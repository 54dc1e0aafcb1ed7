/*
 * Builds the status-line hint for a tool button by joining the tool's bound key, its name and its
 * mouse actions with a fixed separator. Most tools share the keyed prefix from toolShortcutKey.
 * The Pencil's right-click text follows the right-click mode and the Stamp shows the current chord
 * family and name. Perform reads its own binding and leaves the key out when none is bound. An
 * unknown tool gives an empty string.
 */
#include "pianoroll/model/ToolButtonHints.h"

#include "pianoroll/RollTypes.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "settings/KeyBindings.h"

namespace
{
const char* const bar = "  |  ";

juce::String keyed (int tool, const KeyBindings& bindings, const char* name)
{
    return "(" + toolShortcutKey (tool, bindings) + ") " + name;
}

juce::String pencilHint (const KeyBindings& bindings, int rightClickMode)
{
    const auto start = keyed (pencilTool, bindings, "Pencil") + bar + "LClick: Draw" + bar + "DblClick: Pitch pt" + bar;
    // The end part opens with its own separator, so both Pencil branches can append it directly.
    const auto end = juce::String (bar) + "Esc: Stop all notes";
    // Mode 1 swaps the right button's roles: a click erases and holding it opens the menu. Any
    // other value keeps drag-to-delete and click-for-menu.
    if (rightClickMode == 1)
        return start + "RClick: Erase" + bar + "Hold RClick: Menu" + end;
    return start + "RDrag: Delete" + bar + "RClick: Menu" + end;
}

juce::String performHint (const KeyBindings& bindings)
{
    const juce::String what ("Perform  |  Play then click+drag to record sliding pitch");
    // Unlike the other tools, Perform shows no key prefix at all when its action has no binding.
    if (! bindings.hasKey (KeyBindingAction::toolPerform))
        return what;
    // The shortcut's key code becomes one character and is upper-cased, so a binding on p shows as
    // (P).
    const auto key = juce::String::charToString ((juce::juce_wchar) bindings.getShortcut (KeyBindingAction::toolPerform).key);
    return "(" + key.toUpperCase() + ") " + what;
}
} // namespace

juce::String toolButtonHint (int tool, const KeyBindings& bindings, const ToolButtonHintState& state)
{
    switch (tool)
    {
        case pencilTool: return pencilHint (bindings, state.rightClickMode);
        case pointTool:
            return keyed (tool, bindings, "Point") + bar + "DblClick: Add pt" + bar + "Shift: XY snap" + bar
                 + "Drag: Highlight" + bar + "RClick: Menu";
        case selectTool:
            return keyed (tool, bindings, "Select") + bar + "Drag: Select" + bar + "Shift: Add" + bar + "Ctrl+A: All"
                 + bar + "Del: Delete";
        case cutTool: return keyed (tool, bindings, "Cut") + bar + "Drag: Slice" + bar + "Shift: Snap" + bar + "Alt: Free";
        case brushTool:
            return keyed (tool, bindings, "Brush") + bar + "Click+Drag: Paint" + bar + "+RClick: Note lock" + bar
                 + "Ctrl+Q: Reduce pts";
        case stampTool:
            return keyed (tool, bindings, "Stamp") + " [" + state.chordFamily + " > " + state.chordName + "]" + bar
                 + "Shift+Space/Hold Space: Preview active chord" + bar + "Scroll: Chord" + bar + "Ctrl+Scroll: Family"
                 + bar + "Shift+Scroll: Inversion";
        case performTool: return performHint (bindings);
        default: return {};
    }
}
