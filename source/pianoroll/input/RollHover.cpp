/*
 * Works out, without changing anything, what the pointer rests on and fills a RollHoverResult with
 * the cursor, the status and hint texts, the tooltip and what the painters should show.
 * RollHover::at tries the regions in a fixed order, and the first match returns: an open panel,
 * the header, the floating buttons, the ruler, then the keys column and top strip. Anything left
 * is the note area, which inNoteArea hands by current tool to overPoint, overCut, overLane or
 * overPencil. The helpers look only at notes near the pointer through the note index and scan
 * every note when the index does not hold the current list. RollHover keeps references to the
 * painted controls and the key bindings, so both must outlive it.
 */
#include "pianoroll/input/RollHover.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/RollTypes.h"
#include "pianoroll/input/PanelHover.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/ToolButtonPress.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/LaneGeometry.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/RollStatusTexts.h"
#include "pianoroll/model/TimelineEnd.h"

namespace
{
using Cursor = RollHoverResult::Cursor;

// The zone is 258 px wide, ends 6 px from the right edge and covers the top 40 px; with a width of
// 1000 it spans x 736 .. 994.
bool isInToolZone (juce::Point<float> at, int width)
{
    return at.x >= (float) width - 264.0f && at.x <= (float) width - 6.0f && at.y >= 0.0f && at.y < 40.0f;
}

// A note counts here when any of its pitchLfos has a non-empty GP, even if it has no pitch points.
bool hasGeneratedLfo (const NoteData& note) noexcept
{
    return std::any_of (note.pitchLfos.begin(), note.pitchLfos.end(), [] (const PitchLfo& l) { return ! l.GP.empty(); });
}

// List positions of the notes whose span meets the pixels x0 .. x1, in list
// order: through the index when there is one, so a move looks only at the
// notes near the pointer.
std::vector<int> notesAcross (const RollEditContext& context, float x0, float x1)
{
    const auto& geometry = context.geometry;
    // The index is used only while it holds this exact note list; a missing or stale index falls
    // back to every position, so callers still get a correct answer, only slower.
    if (context.noteIndex != nullptr && context.noteIndex->holds (context.notes))
        return context.noteIndex->notesNear (geometry.xToBeat (x0), geometry.xToBeat (x1), RollNoteIndex::anyPitchLow,
                                             RollNoteIndex::anyPitchHigh);
    std::vector<int> all ((size_t) context.notes.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = (int) i;
    return all;
}

// Notes without a curve are lengthened by their end edge (at most 6 px in,
// 2 px out).
bool isOverPlainEndEdge (const RollEditContext& context, juce::Point<float> at)
{
    // The query window mirrors the edge's reach: the note's end may lie up to 6 px right of the
    // pointer or 2 px left of it. Notes with pitch points or a generated LFO are skipped, so their
    // ends never give the resize cursor.
    for (const auto i : notesAcross (context, at.x - 2.0f, at.x + 6.0f))
    {
        const auto& note = context.notes[(size_t) i];
        if (note.pitchPoints.empty() && ! hasGeneratedLfo (note) && isOnPlainEndEdge (note, context.geometry, at.x, at.y))
            return true;
    }
    return false;
}

// The Point tool's end marker lies 8 .. 28 px right of a curve's last point.
int endMarkerNoteAt (const RollEditContext& context, juce::Point<float> at)
{
    // The last point must sit 8 .. 28 px left of the pointer, so only notes reaching that window
    // are checked. The vertical tolerance is 0.7 of a row, 14 px for a 20 px row. The first match
    // in list order wins, and the result is a note id, not a list position.
    for (const auto i : notesAcross (context, at.x - 28.0f, at.x - 8.0f))
    {
        const auto& note = context.notes[(size_t) i];
        if (note.pitchPoints.empty())
            continue;
        const NoteGeometry shape (note, context.geometry);
        const auto& last = note.pitchPoints.back();
        const auto px = shape.pointX (last.t);
        const auto py = shape.pointY (last.v);
        if (px + 8.0f <= at.x && at.x <= px + 28.0f && std::abs (at.y - py) <= 0.7f * shape.rowHeight)
            return note.id;
    }
    return -1;
}

// The Pencil's arrow after the focus note's curve, where its painter draws it.
bool isOnEndArrow (const RollEditContext& context, juce::Point<float> at)
{
    const auto focus = context.model.selection.focusNoteId;
    if (focus < 0)
        return false;
    // The index lookup gives a list position. A missing or stale index, or a negative find, falls
    // back to a scan of the notes by id.
    const auto position = context.noteIndex != nullptr && context.noteIndex->holds (context.notes)
                              ? context.noteIndex->find (focus)
                              : -1;
    const NoteData* note = position >= 0 ? &context.notes[(size_t) position] : nullptr;
    if (note == nullptr)
        for (const auto& n : context.notes)
            if (n.id == focus)
            {
                note = &n;
                break;
            }
    if (note == nullptr || (note->pitchPoints.empty() && ! hasGeneratedLfo (*note)))
        return false;
    const NoteGeometry shape (*note, context.geometry);
    // The arrow is a square of side min(rowHeight - 2, 20), so 12 px for a 14 px row and 20 px for
    // any row of 22 px or more. It sits 6 px after the note's end and is centred on the row
    // shifted by the pitch offset at the note's end, so it follows a bent curve.
    const auto side = std::min (shape.rowHeight - 2.0f, 20.0f);
    const auto left = shape.x1() + 6.0f;
    const auto top = shape.rowCentre()
                     + context.geometry.dyFromPitchDelta (note->pitchOffsetAtBeat (note->startBeat + note->lengthBeats))
                     - side / 2.0f;
    return left <= at.x && at.x < left + side && top <= at.y && at.y < top + side;
}

float snappedX (const RollEditContext& context, float x)
{
    const auto& geometry = context.geometry;
    // Goes from pixels to beats, snaps with the current zoom and the triplet setting, then goes
    // back to pixels.
    return geometry.beatToX (snapBeatToGrid (geometry.xToBeat (x), geometry.getPixelsPerBeat(),
                                             context.model.tools.tripletGrid));
}

// What a press in the lane's content does on the current tab.
juce::String laneContentHint (const RollModel& model)
{
    // The velocity tab has one fixed hint. Curve tabs first ask for a focus note, then show the
    // add-point help for 0 or 1 selected lane points, and the selected count with its actions from
    // 2 points on.
    if (! model.lane.isCurveTab())
        return "Velocity  |  Click/Drag: Set velocity  |  Ctrl+A: Select all";
    const auto lane = model.lane.curveLane();
    const juce::String name = lane == Lane::pressure ? "Pressure (Z)" : lane == Lane::slide ? "Slide (Y)" : "Pan (X)";
    if (model.selection.focusNoteId < 0)
        return name + "  |  Select a note to edit expression";
    const auto selected = (int) model.laneSelection.points.size();
    if (selected < 2)
        return name + "  |  Click: Add point  |  Drag point: Move  |  Ctrl+Click: Select multi  |  RClick: Add LFO (2+ pts)"
                      "  |  Ruler: Time select";
    return name + "  |  " + juce::String (selected) + " pts selected  |  RClick: Add LFO  |  Del: Delete  |  Ctrl+C: Copy"
                  "  |  Drag: Move";
}

bool isOnRuler (juce::Point<float> at)
{
    // The header takes y 0 .. 44, the ruler 44 .. 70, and the note area starts at 70.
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
    // An open panel takes all hovering, so nothing under it reacts, and panelOwnsPointer tells the
    // caller so.
    if (const auto panelCursor = panelCursorAt (context, controls, at))
    {
        result.cursor = *panelCursor;
        result.panelOwnsPointer = true;
        return result;
    }
    if (overHeader (context, at, result))
        return result;
    if (isOverFloatingButton (context, controls, at))
    {
        result.cursor = Cursor::pointingHand;
        return result;
    }

    const auto& geometry = context.geometry;
    // With an index, the end comes from the note count and the index's last note end, without
    // walking the notes; without one, the notes are scanned.
    const auto endBeat = context.noteIndex != nullptr
                             ? getTimelineEndBeat (context.model.playback, context.notes.size(),
                                                   context.noteIndex->lastNoteEnd(), false, 0.0)
                             : getTimelineEndBeat (context.model.playback, context.notes, false, 0.0);
    // The tooltip does not return early, so the ruler branch below still sets the cursor on the
    // same move.
    if (isOnRuler (at) && std::abs (at.x - geometry.beatToX (endBeat)) < 12.0f)
        result.tooltip = "Loop End";
    // The ruler left of x 40 is over the keys column and falls to the normal cursor below.
    if (isOnRuler (at) && at.x >= 40.0f)
    {
        // A press there drags the play-start marker, unless the Select tool
        // draws a loop range.
        const auto onMarker = context.model.tools.currentTool != selectTool
                              && context.hitTests().startMarkerAt (at.x, at.y, context.model.playback.playStartBeat);
        result.cursor = onMarker ? Cursor::move : Cursor::pointingHand;
        return result;
    }
    // The keys column (x < 40) and everything above the note area get the plain cursor.
    if (at.x < 40.0f || at.y < 70.0f)
    {
        result.cursor = Cursor::normal;
        return result;
    }
    inNoteArea (context, pointer, result);
    return result;
}

bool RollHover::overHeader (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const
{
    const auto width = context.geometry.getWidth();
    // Tool buttons are tested before the header band check, so their hint applies wherever
    // buttonAt finds one.
    const auto button = ToolButtonPress::buttonAt (at.x, at.y, width);
    if (button >= 0)
    {
        result.hint = toolButtonHint (button, bindings, hintState);
        result.cursor = Cursor::pointingHand;
        return true;
    }
    // Outside the header band the caller goes on to the next regions.
    if (at.y < 0.0f || at.y >= 44.0f)
        return false;
    if (isInToolZone (at, width))
    {
        // In the tool zone only rows from y 5 down get the hand.
        result.cursor = at.y >= 5.0f ? Cursor::pointingHand : Cursor::normal;
        return true;
    }
    // The header always claims the pointer, even with an empty hint, so a point in the header
    // never reaches the floating buttons or the ruler.
    result.hint = headerHintAt (context.model, at);
    result.cursor = result.hint.isNotEmpty() ? Cursor::pointingHand : Cursor::normal;
    return true;
}

juce::String RollHover::headerHintAt (const RollModel& model, juce::Point<float> at) const
{
    // Each later test overwrites the hint, so where bounds overlap the control listed last wins.
    // The space switch's hint names the active mode first.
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

void RollHover::inNoteArea (const RollEditContext& context, const RollPointer& pointer, RollHoverResult& result) const
{
    const auto& model = context.model;
    const auto at = pointer.position;
    const auto hits = context.hitTests();
    const auto tool = model.tools.currentTool;
    // Selection handles come before any per-tool behaviour: always for Select, and for the Pencil
    // only while a selection box is active.
    if ((tool == selectTool || (tool == pencilTool && model.overlays.selectionBoxActive))
        && hits.selectionHandleAt (at.x, at.y) >= 0)
    {
        result.cursor = Cursor::pointingHand;
        return;
    }
    // Point, Cut, Select, Brush, Stamp and Perform all return from the switch. Select shows move
    // only over a selected note and otherwise keeps the tool cursor. Perform always keeps the tool
    // cursor.
    switch (tool)
    {
        case pointTool: overPoint (context, pointer, result); return;
        case cutTool: overCut (context, pointer, result); return;
        case selectTool:
        {
            const auto note = hits.noteAt (at.x, at.y);
            if (note >= 0 && model.selection.selectedNotes.count (note) > 0)
                result.cursor = Cursor::move;
            return;
        }
        case brushTool:
        case stampTool:
            if (hits.noteAt (at.x, at.y) >= 0)
                result.cursor = Cursor::move;
            return;
        case performTool: return;
        default: break;
    }
    // Only the Pencil and the Camera reach the expression lane's cursors and hints.
    if (overLane (context, at, result))
        return;
    if (tool == cameraTool)
        result.cursor = Cursor::crosshair;
    else
        overPencil (context, at, result);
}

// The Point tool marks the end marker it would grab and, with Ctrl (on the
// grid) or Alt (on the row's centre), shows where a press would place a point.
void RollHover::overPoint (const RollEditContext& context, const RollPointer& pointer, RollHoverResult& result) const
{
    const auto at = pointer.position;
    // The end marker takes precedence over the note body: crosshair on a marker, move on a note,
    // otherwise the tool cursor stays.
    result.endMarkerNoteId = endMarkerNoteAt (context, at);
    if (result.endMarkerNoteId >= 0)
        result.cursor = Cursor::crosshair;
    else if (context.hitTests().noteAt (at.x, at.y) >= 0)
        result.cursor = Cursor::move;

    const auto& geometry = context.geometry;
    auto& guide = result.snapGuide;
    // Alt puts the guide on the centre of the pitch row under the pointer, clamped to 0 .. 127.
    // With a 10 px row, scrollY 0 and y 95: (95 - 70) / 10 = 2.5 truncates to 2, giving row 125
    // and guide y 70 + 2 * 10 + 5 = 95. Alt shows the guide even without Ctrl; otherwise only Ctrl
    // shows it.
    guide.x = pointer.ctrl ? snappedX (context, at.x) : at.x;
    if (pointer.alt)
    {
        const auto rh = geometry.getRowHeight();
        const auto scrollY = context.model.view.scrollY;
        const auto row = std::clamp (127 - (int) ((at.y - 70.0f) / rh + scrollY), 0, 127);
        guide.visible = true;
        guide.y = 70.0f + ((float) (127 - row) - scrollY) * rh + rh / 2.0f;
        return;
    }
    guide.visible = pointer.ctrl;
    guide.y = at.y;
}

// The Cut tool shows where its stroke starts: on the grid unless Alt, on
// the row's centre with Shift.
void RollHover::overCut (const RollEditContext& context, const RollPointer& pointer, RollHoverResult& result) const
{
    const auto at = pointer.position;
    const auto& geometry = context.geometry;
    auto& guide = result.snapGuide;
    // Shift shows the guide even with Alt, centred on the pitch row: yToPitch then pitchToY plus
    // half a row. Without Shift the guide is hidden exactly when Alt is held.
    guide.x = pointer.alt ? at.x : snappedX (context, at.x);
    if (pointer.shift)
    {
        guide.visible = true;
        guide.y = geometry.pitchToY (geometry.yToPitch (at.y)) + geometry.getRowHeight() / 2.0f;
        return;
    }
    guide.visible = ! pointer.alt;
    guide.y = at.y;
}

bool RollHover::overLane (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const
{
    const auto& model = context.model;
    const LaneGeometry lane (model.lane, context.geometry);
    // The lane's top divides notes from lane, and its tab row is the headerHeight pixels just
    // below that top. A collapsed lane reacts only in the toggle area left of toggleRight; the
    // rest falls through to the note area.
    const auto bottom = lane.getTop();
    const auto inTabRow = bottom <= at.y && at.y < bottom + LaneGeometry::headerHeight;
    if (! model.lane.expanded)
    {
        if (! (inTabRow && at.x < LaneGeometry::toggleRight))
            return false;
        result.cursor = Cursor::pointingHand;
        return true;
    }
    // The grip is tested before the tab row, so near the border the resize cursor wins over the
    // tabs.
    if (std::abs (at.y - bottom) < LaneGeometry::gripReach)
    {
        result.cursor = Cursor::upDown;
        return true;
    }
    const auto strip = lane.getRulerBounds();
    // The ruler strip reacts only on a curve tab with a focus note; otherwise a press there gets
    // the content hint below.
    if (model.lane.isCurveTab() && model.selection.focusNoteId >= 0 && strip.getX() <= at.x && at.x <= strip.getRight()
        && strip.getY() <= at.y && at.y < strip.getBottom())
    {
        result.cursor = Cursor::pointingHand;
        result.status = "Ruler  |  LClick: Set paste cursor  |  RDrag: Select range  |  Ctrl+C: Copy selection";
        return true;
    }
    if (inTabRow)
    {
        // Tab-row space right of the toggle with no tab under it falls through to the note area.
        if (at.x >= LaneGeometry::toggleRight && lane.tabAt (at.x, at.y) < 0)
            return false;
        result.cursor = Cursor::pointingHand;
        return true;
    }
    // Having passed the tab row and the grip, a point above the tab row's bottom lies above the
    // lane, in the note area proper; everything lower is lane content.
    if (at.y < bottom + LaneGeometry::headerHeight)
        return false;
    result.status = laneContentHint (model);
    return true;
}

void RollHover::overPencil (const RollEditContext& context, juce::Point<float> at, RollHoverResult& result) const
{
    const auto hits = context.hitTests();
    // The prefix shows the Pencil's current binding, so a rebound key appears in the status line.
    const auto key = "(" + toolShortcutKey (pencilTool, bindings) + ") Pencil  |  ";
    // Tests run in precedence order: end arrow, plain end edge, pitch point, start edge,
    // play-start marker, curve or LFO segment, note body, then empty space. The end edge comes
    // before the note body so a note's last pixels resize rather than move.
    result.endArrowHovered = isOnEndArrow (context, at);
    if (result.endArrowHovered)
    {
        result.cursor = Cursor::move;
        return;
    }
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
    if (hits.startMarkerAt (at.x, at.y, context.model.playback.playStartBeat))
    {
        result.cursor = Cursor::move;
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
    // Empty space keeps the tool cursor and shows the placing hint.
    result.status = key + "Click: Place note  |  DblClick note: Add pitch point";
}
