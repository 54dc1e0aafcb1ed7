/*
 * Opens the expression lane's two right-click menus and carries out their results. The point menu
 * captures the note, the lane and the selected indices when it opens; the handler looks the note
 * up again when a result arrives.
 */
#include "pianoroll/menus/LaneMenuActions.h"

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/LanePointEdits.h"
#include "pianoroll/menus/RollMenuPopup.h"

void showLanePointsMenu (PianoRollEditor& roll, int noteId, Lane lane, std::set<int> indices,
                         const LanePointsMenuFacts& facts)
{
    // The indices are moved into the callback, so the result acts on the points selected when the
    // menu opened, even if the selection changes meanwhile.
    showRollMenu (roll, buildLanePointsMenu (facts),
                  [noteId, lane, indices = std::move (indices)] (PianoRollEditor& r, int result)
                  { handleLanePointsMenuResult (r, noteId, lane, indices, result); });
}

void handleLanePointsMenuResult (PianoRollEditor& roll, int noteId, Lane lane, const std::set<int>& indices, int result)
{
    using Id = LanePointsMenuId;
    // The note is looked up at result time; when it has been deleted, or no points were captured,
    // nothing happens.
    const auto* note = roll.noteStore->findNote (noteId);
    if (note == nullptr || indices.empty())
        return;
    auto& clipboard = roll.model.menus.laneValueClipboard;
    const auto& points = laneOf (*note, lane);
    switch (result)
    {
        // The roll repaints only when the delete reported a change.
        case Id::deletePoints:
            if (deleteLanePoints (*roll.noteStore, noteId, lane, indices))
                roll.repaint();
            break;
        case Id::copyValue:
            // Only the lowest selected index is copied, and only when it still lies inside the
            // lane.
            if (*indices.begin() < (int) points.size())
                clipboard = points[(size_t) *indices.begin()].v;
            break;
        case Id::pasteValue:
            // A negative clipboard means nothing has been copied yet.
            if (clipboard >= 0.0)
            {
                setLanePointValues (*roll.noteStore, noteId, lane, indices, clipboard);
                roll.repaint();
            }
            break;
        case Id::addLfo:
            // Because the set is ordered, the LFO spans from the lowest to the highest selected
            // point.
            if (indices.size() >= 2)
                RollDialogHooks::call (roll.dialogs.showExpressionLfoDialog, noteId, lane, *indices.begin(),
                                       *indices.rbegin());
            break;
        // Simplify takes no arguments here; the dialog hook works from its own state.
        case Id::simplify: RollDialogHooks::call (roll.dialogs.simplifyExpressionLane); break;
        default: break;
    }
}

void showLaneSegmentMenu (PianoRollEditor& roll, int noteId, Lane lane, int firstPoint)
{
    showRollMenu (roll, buildLaneSegmentMenu(), [noteId, lane, firstPoint] (PianoRollEditor& r, int result)
    {
        // Id 1 is the segment menu's only item; the LFO spans `firstPoint` and the point after it.
        if (result == 1)
            RollDialogHooks::call (r.dialogs.showExpressionLfoDialog, noteId, lane, firstPoint, firstPoint + 1);
    });
}
