/*
 * Opens the menu of a multi-note selection and dispatches its result. Some items edit the note
 * store directly and then refresh: delete, join, ghost, reset colour, the flips, cut, paste and
 * convert. Others hand off to the roll's dialog hooks, and Set Pitch opens a prompt. Only the
 * pressed note's id is captured when the menu opens; the selection and the clipboard are read live
 * when the result arrives. Copy only fills the clipboard, so it needs no refresh.
 */
#include "pianoroll/menus/SelectionNoteMenuActions.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/ConvertToStandardMidi.h"
#include "pianoroll/commands/DeleteSelectedNotes.h"
#include "pianoroll/commands/GhostNotes.h"
#include "pianoroll/commands/MergeSelectedNotes.h"
#include "pianoroll/commands/MirrorSelection.h"
#include "pianoroll/commands/NoteClipboardItems.h"
#include "pianoroll/commands/ResetColours.h"
#include "pianoroll/menus/JoinSettingsOf.h"
#include "pianoroll/menus/NoteContextMenuActions.h"
#include "pianoroll/menus/RollMenuPopup.h"
#include "pianoroll/menus/RollPrompts.h"
#include "pianoroll/menus/SelectionNoteMenu.h"

namespace
{
// The roll's notes are reloaded from the store before the repaint, so the painting shows the edit.
void refresh (PianoRollEditor& roll)
{
    roll.refreshFromStore();
    roll.repaint();
}

// The first note of the roll's list that is selected seeds the prompt.
int firstSelectedInListOrder (const PianoRollEditor& roll)
{
    for (const auto& n : roll.notes)
        if (roll.model.selection.selectedNotes.count (n.id) > 0)
            return n.id;
    return -1;
}
} // namespace

void showSelectionNoteMenu (PianoRollEditor& roll, int targetNoteId)
{
    // No screen area is passed, so the menu opens at the mouse position.
    showRollMenu (roll, buildSelectionNoteMenu (roll.model, roll.notes),
                  [targetNoteId] (PianoRollEditor& r, int result) { handleNoteMenuResult (r, targetNoteId, result); });
}

void handleNoteMenuResult (PianoRollEditor& roll, int targetNoteId, int result)
{
    using Id = SelectionNoteMenuId;
    auto& selection = roll.model.selection;
    auto& store = *roll.noteStore;
    const auto& dialogs = roll.dialogs;
    // A dismissed menu delivers 0 and falls through to the default case.
    switch (result)
    {
        case Id::deleteNotes: deleteSelectedNotes (store, selection); refresh (roll); break;
        case Id::arpeggiate: RollDialogHooks::call (dialogs.showArpDialog); break;
        case Id::join: mergeSelectedNotes (store, selection, joinSettingsOf (roll)); refresh (roll); break;
        case Id::tune: RollDialogHooks::call (dialogs.showTuneDialog); break;
        case Id::ghost: toggleGhostOfNotes (store, selection.selectedNotes); refresh (roll); break;
        case Id::simplify: RollDialogHooks::call (dialogs.simplifySelectedNotes); break;
        case Id::simplifyLane: RollDialogHooks::call (dialogs.simplifyExpressionLane); break;
        // The pressed note's id goes to the steps shared with the single-note menu.
        case Id::changeDesign: openChangeDesign (roll, targetNoteId); break;
        case Id::resetColour: resetColours (store, selection.selectedNotes); refresh (roll); break;
        case Id::setPitch:
            // The prompt gets a copy of the selected ids as they are now.
            promptSetPitchForSelection (roll, selection.selectedNotes,
                                        setPitchMessageForNotes ((int) selection.selectedNotes.size()),
                                        firstSelectedInListOrder (roll));
            break;
        case Id::unison: RollDialogHooks::call (dialogs.showUnisonDialog); break;
        case Id::flipVertical: invertSelection (store, selection.selectedNotes); refresh (roll); break;
        case Id::flipHorizontal: reverseSelection (store, selection.selectedNotes); refresh (roll); break;
        case Id::strum: RollDialogHooks::call (dialogs.showStrumDialog); break;
        case Id::copy: roll.model.clipboards.notes = copyNotesItem (roll.notes, selection.selectedNotes); break;
        case Id::cut:
            roll.model.clipboards.notes = cutNotesItem (store, roll.notes, selection.selectedNotes, selection);
            refresh (roll);
            break;
        case Id::paste:
            // Notes are pasted at the playback start beat, not at the press position.
            pasteNotesItem (store, roll.model.clipboards.notes, roll.model.playback.playStartBeat, selection);
            refresh (roll);
            break;
        case Id::chop: RollDialogHooks::call (dialogs.showChopDialog); break;
        case Id::convert: convertToStandardMidi (store, selection.selectedNotes, selection); refresh (roll); break;
        default: break;
    }
}
