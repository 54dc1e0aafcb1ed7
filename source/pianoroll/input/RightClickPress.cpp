/*
 * Routes a right press in the note area and carries what it arms. Depending on the tool, the hit
 * and the right-click mode, the press deletes a note at once, sets a ghost or selection menu
 * target, erases a camera point, arms the erase stroke, or arms a pending note or point request.
 * Those requests live in the model's menus, so drag, release, disarm and checkHold all work on the
 * same fields. A drag past 4 px drops the menu requests, the release settles a Quick Delete record
 * by its age, and checkHold does the same settling early from the tick.
 */
#include "pianoroll/input/RightClickPress.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/DeletePitchPoints.h"
#include "pianoroll/input/EraseGesture.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "settings/AppSettings.h"

namespace
{
// Presses left of or above these pixel bounds belong to other regions and are passed on.
constexpr float noteAreaLeft = 40.0f;
constexpr float noteAreaTop = 70.0f;
// Radius in pixels for picking a camera point; cameraPointNear starts its best distance here, so
// farther points never win.
constexpr float cameraPointReach = 14.0f;
// A move of exactly 4 px still keeps the pending menus; only more cancels them.
constexpr float dragCancel = 4.0f;

// Read from the settings on every call, so a mode change applies from the next press on.
bool quickDeleteMode() { return getAppSettings().getRightClickMode() == 1; }

void deselectAll (RollSelection& s)
{
    s.focusNoteId = -1;
    s.selectedNotes.clear();
    s.selectedPoints.clear();
}

// The camera path's point nearest the press within 14 px, or -1.
int cameraPointNear (const RollEditContext& c, float x, float y)
{
    const auto& path = c.model.overlays.cameraPath;
    const auto centreY = c.geometry.getNoteAreaBounds (c.model.lane.getLaneTotalHeight()).getCentreY();
    int best = -1;
    float bestDistance = cameraPointReach;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const auto px = c.geometry.beatToX (path[i].t);
        // A point's height is measured in rows from the note area's centre: v = 2 with 10 px rows
        // lies 20 px above it.
        const auto py = centreY - (float) path[i].v * c.geometry.getRowHeight();
        const auto d = std::hypot (px - x, py - y);
        // Strict comparison: of equally near points the earlier one wins, and a point exactly 14
        // px away is out of reach.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = (int) i;
        }
    }
    return best;
}

bool eraseCameraPointNear (RollEditContext& c, float x, float y)
{
    const auto i = cameraPointNear (c, x, y);
    if (i < 0)
        return false;
    c.model.overlays.cameraPath.erase (c.model.overlays.cameraPath.begin() + i);
    // The index is reset so it cannot name the erased point or the neighbour that moved into its
    // slot.
    c.model.overlays.cameraPointIndex = -1;
    return true;
}

void removeNote (RollEditContext& c, int id)
{
    // The transaction lives only for this statement, so the removal is finished before the
    // selection is tidied and the copy refreshed.
    NoteStore::Transaction (c.store).removeNote (id);
    if (c.model.selection.focusNoteId == id)
        c.model.selection.focusNoteId = -1;
    c.model.selection.selectedNotes.erase (id);
    refreshNotes (c);
}

// A press on a note of a multi-note selection, or inside its box, opens the
// selection menu; false when the press is neither.
bool openSelectionMenu (RollEditContext& c, int n, float x, float y)
{
    const auto& selection = c.model.selection;
    // A single selected note is left to armNote and its note menu.
    if (selection.selectedNotes.size() < 2)
        return false;
    auto target = -1;
    if (n >= 0 && selection.selectedNotes.count (n) > 0)
        target = n;
    else
    {
        // The box spans the selection's beats across, and rows from the top of the highest pitch
        // (rounded up) to the bottom of the lowest (rounded down): pitches 59.5 to 62.3 cover rows
        // 63 down to 59.
        const auto b = c.hitTests().getSelectionBounds();
        const auto left = c.geometry.beatToX (b.startBeat), right = c.geometry.beatToX (b.endBeat);
        const auto top = c.geometry.pitchToY (std::ceil (b.maxPitch));
        const auto bottom = c.geometry.pitchToY (std::floor (b.minPitch)) + c.geometry.getRowHeight();
        if (left <= x && x <= right && top <= y && y <= bottom)
            target = *selection.selectedNotes.begin();
    }
    if (target < 0)
        return false;
    c.model.menus.selectionMenuTargetId = target;
    return true;
}

void armNote (RollEditContext& c, int n, float x, float y)
{
    auto& selection = c.model.selection;
    auto& menus = c.model.menus;
    // An unselected note replaces the selection; a selected one keeps the selection and its focus.
    if (selection.selectedNotes.count (n) == 0)
    {
        selection.selectedNotes = { n };
        selection.focusNoteId = n;
    }
    if (quickDeleteMode())
        menus.pendingQuickDeleteNote = { true, n, -1, x, y, c.nowMs() };
    else
    {
        // The note menu is requested at once; a drag of more than 4 px withdraws it.
        menus.noteMenuPending = true;
        menus.menuTargetNoteId = n;
        menus.menuTargetX = x;
    }
}

void armPoint (RollEditContext& c, PointRef point, float x, float y)
{
    auto& selection = c.model.selection;
    auto& menus = c.model.menus;
    if (selection.selectedPoints.count (point) == 0)
        selection.selectedPoints = { point };
    // Unlike armNote, the focus moves to the point's note even when the point was already
    // selected.
    selection.focusNoteId = point.noteId;
    if (quickDeleteMode())
        menus.pendingQuickDeletePoint = { true, point.noteId, point.index, x, y, c.nowMs() };
    else
    {
        menus.pointMenuPending = true;
        menus.pointMenuTarget = point;
        menus.pointMenuX = x;
        menus.pointMenuY = y;
    }
}
} // namespace

RollPress RightClickPress::press (RollEditContext& c, const RollPointer& pointer) const
{
    const auto x = pointer.position.x, y = pointer.position.y;
    const auto noteArea = c.geometry.getNoteAreaBounds (c.model.lane.getLaneTotalHeight());
    if (! pointer.rightButton || x < noteAreaLeft || y < noteAreaTop || y >= noteArea.getBottom())
        return RollPress::passedOn;
    auto& menus = c.model.menus;
    // Kept for drag's distance test.
    menus.rightPressX = x;
    menus.rightPressY = y;

    const auto hits = c.hitTests();
    const auto tool = c.model.tools.currentTool;
    // The Stamp tool has no use for a held right press: it deletes at once,
    // and the drag that may follow goes on deleting, all in one undo step.
    if (tool == stampTool && quickDeleteMode())
    {
        const auto n = hits.noteAt (x, y);
        if (n >= 0)
            removeNote (c, n);
        // The erase stroke is armed whether or not a note was hit, told whether this press already
        // removed one.
        EraseGesture::arm (c.model, n >= 0);
        return RollPress::takenAndRepaint;
    }

    auto n = hits.noteAt (x, y);
    if (n < 0)
        n = hits.lfoSegmentAt (x, y).noteId;
    if (n < 0)
        if (const auto g = hits.noteAt (x, y, false, true); g >= 0)
        {
            menus.ghostMenuNoteId = g;
            return RollPress::taken;
        }
    // Tested before the tool branches, so the selection menu wins in every tool that gets this
    // far.
    if (openSelectionMenu (c, n, x, y))
        return RollPress::taken;

    if (tool == cutTool || tool == cameraTool)
    {
        // Cut always deselects; Camera deselects only when no camera point was near enough to
        // erase.
        if (tool == cutTool || ! eraseCameraPointNear (c, x, y))
            deselectAll (c.model.selection);
        return RollPress::takenAndRepaint;
    }

    const auto point = hits.pitchPointAt (x, y);
    // Empty space clears the selection and any note menu request, then erases a nearby camera
    // point, or else starts the erase stroke.
    if (point.isNone() && n < 0)
    {
        deselectAll (c.model.selection);
        menus.noteMenuPending = false;
        menus.menuTargetNoteId = -1;
        if (! eraseCameraPointNear (c, x, y))
            EraseGesture::arm (c.model);
    }
    else if (point.isNone())
        armNote (c, n, x, y);
    else
        armPoint (c, point, x, y);
    return RollPress::takenAndRepaint;
}

bool RightClickPress::isArmed (const RollModel& model) const
{
    const auto& m = model.menus;
    // Armed while any pending request is set, so drags and the release come here.
    return m.noteMenuPending || m.pointMenuPending || m.pendingQuickDeleteNote.active
           || m.pendingQuickDeletePoint.active;
}

void RightClickPress::drag (RollEditContext& c, const RollPointer& pointer) const
{
    auto& m = c.model.menus;
    // A move to (103, 104) from a press at (100, 100) is 5 px and cancels.
    const auto moved = std::hypot (pointer.position.x - m.rightPressX, pointer.position.y - m.rightPressY);
    if (moved <= dragCancel)
        return;
    m.noteMenuPending = false;
    m.menuTargetNoteId = -1;
    m.pointMenuPending = false;
    // pendingQuickDeleteNote is not cleared here, so its release still decides by age.
    m.pendingQuickDeletePoint = {};
}

void RightClickPress::release (RollEditContext& c, const RollPointer&) const
{
    auto& m = c.model.menus;
    const auto now = c.nowMs();
    if (const auto note = m.pendingQuickDeleteNote; note.active)
    {
        // A press at 1000 ms released at 1200 ms is 200 ms old and deletes; an older record that
        // checkHold never took becomes the menu request here.
        if (now - note.timeMs < holdMs)
            removeNote (c, note.noteId);
        else
        {
            m.noteMenuPending = true;
            m.menuTargetNoteId = note.noteId;
            m.menuTargetX = note.x;
        }
    }
    if (const auto point = m.pendingQuickDeletePoint; point.active)
    {
        if (now - point.timeMs < holdMs)
        {
            // Every selected point is deleted; armPoint made sure the pressed one is among them.
            deletePitchPoints (c.store, c.model.selection.selectedPoints);
            c.model.selection.selectedPoints.clear();
        }
        else
        {
            m.pointMenuPending = true;
            m.pointMenuTarget = { point.noteId, point.index };
            m.pointMenuX = point.x;
            m.pointMenuY = point.y;
        }
    }
}

// The menu requests outlive the release: the roll opens their menus after it.
void RightClickPress::disarm (RollModel& model) const
{
    auto& m = model.menus;
    m.pendingQuickDeleteNote = {};
    m.pendingQuickDeletePoint = {};
}

bool RightClickPress::checkHold (RollEditContext& c)
{
    auto& m = c.model.menus;
    const auto now = c.nowMs();
    bool opened = false;
    if (const auto note = m.pendingQuickDeleteNote; note.active && note.noteId >= 0 && now - note.timeMs >= holdMs)
    {
        m.pendingQuickDeleteNote = {};
        m.noteMenuPending = true;
        m.menuTargetNoteId = note.noteId;
        m.menuTargetX = note.x;
        opened = true;
    }
    if (const auto point = m.pendingQuickDeletePoint; point.active && point.noteId >= 0 && now - point.timeMs >= holdMs)
    {
        m.pendingQuickDeletePoint = {};
        m.pointMenuPending = true;
        m.pointMenuTarget = { point.noteId, point.index };
        m.pointMenuX = point.x;
        m.pointMenuY = point.y;
        opened = true;
    }
    return opened;
}
