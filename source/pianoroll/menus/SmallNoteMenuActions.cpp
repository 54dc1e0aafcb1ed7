/*
 * Handles two small menus. One belongs to a single ghosted note, which can be unghosted or
 * deleted; the other is the quick menu over the selection, opened at the gamepad cursor. Both
 * refresh the roll from the store after any edit. The ghost menu captures its note id, while the
 * quick menu reads the selection when the result arrives. Quick join picks point joining or note
 * merging from the current tool.
 */
#include "pianoroll/menus/SmallNoteMenuActions.h"

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/DeleteSelectedNotes.h"
#include "pianoroll/commands/GhostNotes.h"
#include "pianoroll/commands/JoinNotesAtPoints.h"
#include "pianoroll/commands/MergeSelectedNotes.h"
#include "pianoroll/menus/JoinSettingsOf.h"
#include "pianoroll/menus/RollMenuPopup.h"
#include "pianoroll/menus/SmallNoteMenus.h"

namespace
{
void refresh (PianoRollEditor& roll)
{
    roll.refreshFromStore();
    roll.repaint();
}

// What the quick join key does: join points in the Point tool, else merge notes.
void quickJoin (PianoRollEditor& roll)
{
    auto& selection = roll.model.selection;
    // With the Point tool and more than one selected point, the points' notes are joined.
    // Otherwise two or more selected notes are merged. The refresh runs even when neither case
    // applies.
    if (roll.model.tools.currentTool == pointTool && selection.selectedPoints.size() > 1)
        joinNotesAtPoints (*roll.noteStore, selection);
    else if (selection.selectedNotes.size() > 1)
        mergeSelectedNotes (*roll.noteStore, selection, joinSettingsOf (roll));
    refresh (roll);
}
} // namespace

void showGhostNoteMenu (PianoRollEditor& roll, int noteId)
{
    showRollMenu (roll, buildGhostNoteMenu(),
                  [noteId] (PianoRollEditor& r, int result) { handleGhostNoteMenuResult (r, noteId, result); });
}

void handleGhostNoteMenuResult (PianoRollEditor& roll, int noteId, int result)
{
    auto& selection = roll.model.selection;
    if (result == GhostNoteMenuId::unghost)
    {
        // The note is unghosted through a temporary transaction, and then becomes both the focus
        // and the only selected note.
        NoteStore::Transaction (*roll.noteStore).setGhosted (noteId, false);
        selection.focusNoteId = noteId;
        selection.selectedNotes = { noteId };
    }
    else if (result == GhostNoteMenuId::deleteNote)
    {
        // After removal, the note's id is dropped from the focus and the selection, so neither
        // keeps a stale id.
        NoteStore::Transaction (*roll.noteStore).removeNote (noteId);
        if (selection.focusNoteId == noteId)
            selection.focusNoteId = -1;
        selection.selectedNotes.erase (noteId);
    }
    else
        return;
    refresh (roll);
}

void showQuickNoteMenu (PianoRollEditor& roll)
{
    const auto count = (int) roll.model.selection.selectedNotes.size();
    // With nothing selected, no menu opens.
    if (count == 0)
        return;
    const auto& cursor = roll.model.gamepadCursor;
    // The menu is anchored at the cursor's beat, snapped to the grid, and at its rounded pitch.
    // Both are converted to roll pixels and then to screen coordinates, over a 1x1 area.
    const auto at = roll.localPointToGlobal (
        juce::Point<float> (roll.beatToX (roll.snapBeatToGrid (cursor.beat, false)), roll.pitchToY (cursor.roundedPitch))).toInt();
    // The handler needs no captured state, so it is passed directly.
    showRollMenu (roll, buildQuickNoteMenu (count), handleQuickNoteMenuResult, { at.x, at.y, 1, 1 });
}

void handleQuickNoteMenuResult (PianoRollEditor& roll, int result)
{
    using Id = QuickNoteMenuId;
    auto& selection = roll.model.selection;
    switch (result)
    {
        case Id::deleteNotes: deleteSelectedNotes (*roll.noteStore, selection); refresh (roll); break;
        case Id::copy: RollDialogHooks::call (roll.dialogs.copySelectedNotes); break;
        case Id::ghost: ghostNotes (*roll.noteStore, selection.selectedNotes); refresh (roll); break;
        case Id::simplify: RollDialogHooks::call (roll.dialogs.simplifySelectedNotes); break;
        case Id::join: quickJoin (roll); break;
        default: break;
    }
}
