/*
 * Opens the menus that a right press or release left behind as requests in the roll's menu model.
 * Each request is read, then cleared before its menu opens, so a later call doesn't open it a
 * second time. Press-time requests are checked in a fixed order (lane, ghosted note, selection),
 * and more than one can open in a single call. Release-time requests open the note menu and then
 * any pending point menu.
 */
#include "pianoroll/menus/RightClickMenus.h"

#include "engine/NoteEdits.h"
#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/menus/LaneMenuActions.h"
#include "pianoroll/menus/NoteContextMenuActions.h"
#include "pianoroll/menus/PointMenuActions.h"
#include "pianoroll/menus/SelectionNoteMenuActions.h"
#include "pianoroll/menus/SmallNoteMenuActions.h"

namespace
{
// Gathers what the lane-points menu needs to label and enable its items. Nothing opens if the note
// is no longer in the store.
void showLanePointsMenuFor (PianoRollEditor& roll, const LaneMenuRequest& request)
{
    const auto* note = roll.noteStore->findNote (request.noteId);
    if (note == nullptr)
        return;
    const auto& points = laneOf (*note, request.lane);
    const auto& selected = roll.model.lane.selectedPoints;
    LanePointsMenuFacts facts;
    facts.selectedCount = (int) selected.size();
    // A press index past the lane's end is outside, and then the pressed value is 0. For example,
    // with three points, index 3 is outside.
    facts.pressedInside = request.index < (int) points.size();
    facts.pressedValue = facts.pressedInside ? points[(size_t) request.index].v : 0.0;
    facts.clipboard = roll.model.menus.laneValueClipboard;
    showLanePointsMenu (roll, request.noteId, request.lane, selected, facts);
}

void openLaneMenu (PianoRollEditor& roll, const LaneMenuRequest& request)
{
    using Kind = LaneMenuRequest::Kind;
    switch (request.kind)
    {
        case Kind::lfoItem:
        {
            // The expression LFO menu hook takes rounded screen coordinates, not roll pixels.
            const auto at = roll.localPointToGlobal (juce::Point<float> (request.x, request.y)).roundToInt();
            RollDialogHooks::call (roll.dialogs.showExpressionLfoMenu, request.noteId, request.index, at.x, at.y);
            break;
        }
        case Kind::segment: showLaneSegmentMenu (roll, request.noteId, request.lane, request.index); break;
        case Kind::points: showLanePointsMenuFor (roll, request); break;
        case Kind::none: break;
    }
}
} // namespace

void openMenusRequestedByPress (PianoRollEditor& roll)
{
    auto& menus = roll.model.menus;
    // The request is copied before it is reset, so the copy still holds its kind and position for
    // openLaneMenu.
    if (const auto lane = menus.laneMenu; lane.kind != LaneMenuRequest::Kind::none)
    {
        menus.laneMenu = {};
        openLaneMenu (roll, lane);
    }
    if (const auto ghost = menus.ghostMenuNoteId; ghost >= 0)
    {
        menus.ghostMenuNoteId = -1;
        showGhostNoteMenu (roll, ghost);
    }
    if (const auto target = menus.selectionMenuTargetId; target >= 0)
    {
        menus.selectionMenuTargetId = -1;
        showSelectionNoteMenu (roll, target);
    }
}

void openMenusRequestedByRelease (PianoRollEditor& roll)
{
    auto& menus = roll.model.menus;
    // The note menu clears its own pending request, so no check is needed here.
    showNoteContextMenu (roll);
    if (menus.pointMenuPending)
    {
        menus.pointMenuPending = false;
        const auto point = menus.pointMenuTarget;
        showPointContextMenu (roll, point.noteId, point.index, menus.pointMenuX, menus.pointMenuY);
    }
}
