#include "pianoroll/input/RollHover.h"

#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/ToolButtonPress.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "pianoroll/model/TimelineEnd.h"

namespace
{
using Cursor = RollHoverResult::Cursor;

bool isInToolZone (juce::Point<float> at, int width)
{
    return at.x >= (float) width - 264.0f && at.x <= (float) width - 6.0f && at.y >= 0.0f && at.y < 40.0f;
}

// Notes without a curve are lengthened by their end edge.
bool isOverPlainEndEdge (const RollEditContext& context, juce::Point<float> at)
{
    for (const auto& note : context.notes)
        if (note.pitchPoints.empty() && isOnPlainEndEdge (note, context.geometry, at.x, at.y))
            return true;
    return false;
}

bool isOnRuler (juce::Point<float> at)
{
    return at.y >= 44.0f && at.y < 70.0f;
}
} // namespace

RollHover::RollHover (const RollPaintedControls& c, const KeyBindings& b, ToolButtonHintState state)
    : controls (c), bindings (b), hintState (std::move (state))
{
}

RollHoverResult RollHover::at (const RollEditContext& context, const RollPointer& pointer) const
{
    RollHoverResult result;
    const auto at = pointer.position;
    if (overHeader (context, at, result))
        return result;

    const auto& geometry = context.geometry;
    const auto endBeat = getTimelineEndBeat (context.model.playback, context.notes, false, 0.0);
    if (isOnRuler (at) && std::abs (at.x - geometry.beatToX (endBeat)) < 12.0f)
        result.tooltip = "Loop End";
    if (isOnRuler (at) && at.x >= 40.0f)
    {
        result.cursor = Cursor::pointingHand;
        return result;
    }
    if (at.x < 40.0f || at.y < 70.0f)
    {
        result.cursor = Cursor::normal;
        return result;
    }
    inNoteArea (context, at, result);
    return result;
}

bool RollHover::overHeader (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const
{
    const auto width = context.geometry.getWidth();
    const auto button = ToolButtonPress::buttonAt (at.x, at.y, width);
    if (button >= 0)
    {
        result.hint = toolButtonHint (button, bindings, hintState);
        result.cursor = Cursor::pointingHand;
        return true;
    }
    if (at.y < 0.0f || at.y >= 44.0f)
        return false;
    if (isInToolZone (at, width))
    {
        result.cursor = at.y >= 5.0f ? Cursor::pointingHand : Cursor::normal;
        return true;
    }
    result.hint = headerHintAt (context.model, at);
    result.cursor = result.hint.isNotEmpty() ? Cursor::pointingHand : Cursor::normal;
    return true;
}

juce::String RollHover::headerHintAt (const RollModel& model, juce::Point<float> at) const
{
    const auto on = [at] (const juce::Rectangle<float>& r) { return r.contains (at); };
    juce::String hint;
    if (on (controls.startBarValueBounds) || on (controls.startBarMinusBounds) || on (controls.startBarPlusBounds))
        hint = "Start At Bar  |  Sets when Noctavelle's playback begins relative to the DAW timeline";
    if (on (controls.loopCountValueBounds) || on (controls.loopCountMinusBounds) || on (controls.loopCountPlusBounds))
        hint = "Loop Count  |  How many times Noctavelle loops during DAW playback";
    if (on (controls.playbackSwitchBounds))
        hint = "Toggle MIDI output ON/OFF  |  Mutes all note playback when OFF";
    if (on (controls.spaceSwitchBounds))
        hint = model.playback.spaceBarToHost
                   ? "DAW: Space triggers DAW transport *MAY NOT WORK FOR ALL DAWS  |  PLUGIN: Space plays in-plugin preview"
                   : "PLUGIN: Space plays in-plugin preview  |  DAW: Space triggers DAW transport *MAY NOT WORK FOR ALL DAWS";
    if (on (controls.toolsMenuButtonBounds))
        hint = juce::String ("Grid settings  |  Current: ") + (model.tools.tripletGrid ? "Triplet (1/3)" : "Quad (1/4)");
    return hint;
}

void RollHover::inNoteArea (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const
{
    const auto& model = context.model;
    const auto hits = context.hitTests();
    const auto tool = model.tools.currentTool;
    if ((tool == selectTool || (tool == pencilTool && model.overlays.selectionBoxActive))
        && hits.selectionHandleAt (at.x, at.y) >= 0)
    {
        result.cursor = Cursor::pointingHand;
        return;
    }
    const auto note = hits.noteAt (at.x, at.y);
    switch (tool)
    {
        case selectTool:
            if (note >= 0 && model.selection.selectedNotes.count (note) > 0)
                result.cursor = Cursor::move;
            return;
        case brushTool:
        case stampTool:
            if (note >= 0)
                result.cursor = Cursor::move;
            return;
        case pencilTool: overPencil (context, at, result); return;
        default: return;
    }
}

void RollHover::overPencil (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const
{
    const auto hits = context.hitTests();
    const auto key = "(" + toolShortcutKey (pencilTool, bindings) + ") Pencil  |  ";
    if (isOverPlainEndEdge (context, at))
    {
        result.cursor = Cursor::resize;
        result.status = "Drag: Extend/shorten  |  Alt+Drag: Unsnapped";
        return;
    }
    if (! hits.pitchPointAt (at.x, at.y).isNone())
    {
        result.cursor = Cursor::move;
        result.status = key + "Pitch Point: Drag to bend  |  Alt/MidBtn+Drag: Bezier  |  Alt/MidBtn Click: Remove bezier"
                              "  |  Ctrl+Drag: Free (unsnapped)";
        return;
    }
    if (hits.noteStartEdgeAt (at.x, at.y) >= 0)
    {
        result.cursor = Cursor::resize;
        result.status = "Drag: Trim start  |  Alt+Drag: Unsnapped";
        return;
    }
    if (! hits.pitchSegmentAt (at.x, at.y).isNone() || ! hits.lfoSegmentAt (at.x, at.y).isNone())
    {
        result.cursor = Cursor::move;
        result.status = key + "Segment: Hold+Drag to move note  |  Alt/MidBtn+Drag: Bend curve";
        return;
    }
    if (hits.noteAt (at.x, at.y) >= 0)
    {
        result.cursor = Cursor::move;
        result.status = key + "Note: Drag to move  |  Shift+Drag: Duplicate  |  DblClick: Add pitch point";
        return;
    }
    result.status = key + "Click: Place note  |  DblClick note: Add pitch point";
}
