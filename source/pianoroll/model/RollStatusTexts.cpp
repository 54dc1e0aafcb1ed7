/*
 * Builds every status-line text of the roll from fixed phrases joined by one separator, and picks
 * which text the line shows. Tool hints are built from a ToolHintState: the tool chooses the
 * phrases, and the key, right-click mode, chord names and perform state fill in parts of them.
 * makeStatusHint checks the three RollStatus texts in a fixed order and falls back to the current
 * tool's own hint. It also chooses the tool image shown beside the text.
 */
#include "pianoroll/model/RollStatusTexts.h"

#include "pianoroll/RollTypes.h"
#include "settings/KeyBindings.h"

namespace
{
const char* const bar = "  |  ";

juce::String keyed (const ToolHintState& state, const char* toolName)
{
    // An empty key still gives brackets, as in "() Pencil".
    return "(" + state.key + ") " + toolName;
}

juce::String pencilText (const ToolHintState& state)
{
    return keyed (state, "Pencil") + bar + "LClick: Draw" + bar + "Alt+Drag: Set length" + bar + "Shift+Click: Place pts"
         + bar + (state.rightClickMode == 1 ? "RClick: Erase" : "RDrag: Erase") + bar + "Esc: Stop all notes";
}

juce::String stampText (const ToolHintState& state)
{
    auto text = keyed (state, "Stamp") + bar + "Click: Place" + bar + "Shift+Space/Hold Space: Preview active chord"
              + bar + "Scroll: Type [" + state.chordFamily + " > " + state.chordName + "]" + bar + "Shift: Inv";
    // The held-right-click menu hint appears only in Quick Delete mode.
    if (state.rightClickMode == 1)
        text << bar << "Hold RClick: Menu";
    return text;
}

juce::String performText (const ToolHintState& state)
{
    // While recording, this text replaces the idle Perform hint entirely.
    if (state.performRecording)
    {
        juce::String text ("REC  |  Release to place note  |  +RClick: Lock to note  |  Esc: Cancel");
        if (state.performLane.has_value())
            text << bar << "Wheel: " << (int) (state.performLaneValue * 100.0) << "%";
        return text;
    }

    juce::String text ("Perform  |  Press Play, then click+drag to record sliding pitch");
    if (state.performLane.has_value())
    {
        // A lane value other than these three adds nothing to the hint.
        switch (*state.performLane)
        {
            case Lane::pressure: text << bar << "Scroll: Pressure"; break;
            case Lane::slide: text << bar << "Scroll: Slide"; break;
            case Lane::pan: text << bar << "Scroll: Pan"; break;
        }
    }
    return text;
}

bool isKnownTool (int tool) noexcept
{
    // Tools outside pencilTool .. cameraTool are unknown, and makeStatusHint shows the Pencil
    // image for them.
    return tool >= pencilTool && tool <= cameraTool;
}
} // namespace

juce::String toolShortcutKey (int tool, const KeyBindings& bindings)
{
    int action = -1;
    switch (tool)
    {
        case pencilTool: action = KeyBindingAction::toolPencil; break;
        case pointTool: action = KeyBindingAction::toolPoint; break;
        case selectTool: action = KeyBindingAction::toolSelect; break;
        case cutTool: action = KeyBindingAction::toolCut; break;
        case brushTool: action = KeyBindingAction::toolBrush; break;
        case stampTool: action = KeyBindingAction::toolStamp; break;
        // Perform, Camera and unknown tools have no binding action, so they get no key.
        default: return {};
    }
    const auto key = bindings.getShortcut (action).key;
    // A key of 0 means nothing is bound and gives an empty string; a bound 'v' gives "V".
    return key == 0 ? juce::String() : juce::String::charToString ((juce::juce_wchar) key).toUpperCase();
}

juce::String toolStatusText (const ToolHintState& state)
{
    switch (state.tool)
    {
        case pencilTool: return pencilText (state);
        case pointTool:
            return keyed (state, "Point") + bar + "DblClick: Add pt" + bar + "Shift: XY snap" + bar + "Drag: Highlight" + bar
                 + "RClick: Menu";
        case selectTool:
            return keyed (state, "Select") + bar + "Drag: Select" + bar + "Shift: Add" + bar + "Ctrl+A: All" + bar
                 + "Del: Delete";
        case cutTool: return keyed (state, "Cut") + bar + "Drag: Slice" + bar + "Shift: Snap" + bar + "Alt: Free";
        case brushTool:
            return keyed (state, "Brush") + bar + "Click+Drag: Paint pitch curve" + bar + "+RClick: Lock to note" + bar
                 + "Ctrl+Q: Simplify";
        case stampTool: return stampText (state);
        case performTool: return performText (state);
        // Camera's hint has no key prefix.
        case cameraTool: return juce::String ("Camera") + bar + "Click: Add pt" + bar + "Drag: Move" + bar + "RClick: Delete";
        default:
            // An unknown tool gets a fixed Pencil hint with "(V)" written in, not the bound key.
            return juce::String ("(V) Pencil") + bar + "LClick: Draw" + bar + "DblClick note: Pitch pt" + bar
                 + "Shift+Click: Place pts" + bar + "Space: Play" + bar + "Esc: Stop all notes";
    }
}

StatusHint makeStatusHint (const RollStatus& status, const ToolHintState& state)
{
    // Hover text wins over everything and shows no image.
    if (status.hoverStatusText.isNotEmpty())
        return { status.hoverStatusText, -1 };
    // What the pointer rests on in the note area, with the tool's image.
    if (status.statusMessage.isNotEmpty())
        return { status.statusMessage, isKnownTool (state.tool) ? state.tool : (int) pencilTool };

    if (status.toolSwitchText.isNotEmpty())
    {
        // The switch text shows the Point or Brush image for those tools and the Pencil image for
        // every other tool.
        const auto icon = (state.tool == pointTool || state.tool == brushTool) ? state.tool : (int) pencilTool;
        return { status.toolSwitchText, icon };
    }

    return { toolStatusText (state), isKnownTool (state.tool) ? state.tool : (int) pencilTool };
}
