/*
 * Opens a pending note menu and carries out its results. `showNoteContextMenu` consumes the
 * pending request and captures the press context; `handleNoteContextMenuResult` handles the simple
 * ids in its switch and leaves the rest to helpers. Each helper reacts only to its own ids. Store
 * changes are followed by `refresh` so the roll's notes match the store.
 */
#include "pianoroll/menus/NoteContextMenuActions.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/AlignNoteOn.h"
#include "pianoroll/commands/BakeChopItem.h"
#include "pianoroll/commands/ConvertToStandardMidi.h"
#include "pianoroll/commands/DeleteSelectedNotes.h"
#include "pianoroll/commands/GhostNotes.h"
#include "pianoroll/commands/NoteClipboardItems.h"
#include "pianoroll/commands/PitchClipboard.h"
#include "pianoroll/commands/PitchLfoAnchors.h"
#include "pianoroll/commands/ResetColours.h"
#include "pianoroll/menus/RollMenuPopup.h"
#include "pianoroll/menus/RollPrompts.h"

namespace
{
void refresh (PianoRollEditor& roll)
{
    // Reloads the roll's notes from the store before repainting.
    roll.refreshFromStore();
    roll.repaint();
}

void selectOnly (PianoRollEditor& roll, int id)
{
    auto& s = roll.model.selection;
    // When the note is already selected the selection is left as it is; otherwise it becomes the
    // only selected note and the focus.
    if (s.selectedNotes.count (id) == 0)
    {
        s.selectedNotes = { id };
        s.focusNoteId = id;
    }
}

// The same opening as the item's own menu: it finds the anchors within the
// item's span and loads the stored settings into the dialog, so that Apply
// replaces the item with what the user saw rather than with defaults.
void editLfo (PianoRollEditor& roll, const NoteMenuContext& c)
{
    // Does nothing unless the press landed on a pitch LFO.
    if (c.lfoIndex >= 0)
        roll.lfoDialogs.handlePitchLfoMenuResult (1, c.noteId, c.lfoIndex);
}

void openLfo (PianoRollEditor& roll, const NoteMenuContext& c)
{
    // A negative `segmentStart` means the target was not found when the menu opened.
    if (c.segmentStart < 0)
        return;
    if (c.needsAnchors)
    {
        // A note with fewer than two pitch points gets end anchors first, and the roll reloads so
        // the dialog sees the new points.
        addPitchLfoEndAnchors (*roll.noteStore, c.noteId);
        roll.refreshFromStore();
    }
    RollDialogHooks::call (roll.dialogs.showPitchLfoDialog, c.noteId, c.segmentStart, c.segmentEnd);
}

void toggleFollow (PianoRollEditor& roll, int target)
{
    auto& f = roll.model.follow;
    // Pressing Follow on the note already followed turns following off; any other note becomes the
    // one followed.
    if (f.followMode == followOneNote && f.followNoteId == target)
    {
        f.followMode = followOff;
        f.followNoteId = -1;
    }
    else
    {
        f.followMode = followOneNote;
        f.followNoteId = target;
    }
    roll.repaint();
}

void pitchItems (PianoRollEditor& roll, const NoteMenuContext& c, int result, const std::set<int>& set)
{
    using Id = NoteContextMenuId;
    auto& menus = roll.model.menus;
    if (result == Id::setPitch)
        promptSetPitchForSelection (roll, set, setPitchMessageForNote(), c.noteId);
    else if (result == Id::copyPitch)
    {
        // The clipboard changes only when a pitch could be read from the note.
        if (const auto pitch = copyPitchOfNote (roll.notes, c.noteId))
            menus.pitchClipboard = *pitch;
    }
    else if (result == Id::pastePitch && menus.pitchClipboard >= 0.0)
    {
        // The stored pitch is applied to the selection plus the target, using the roll's bend
        // range.
        pastePitchToNotes (*roll.noteStore, set, menus.pitchClipboard, roll.getBendRange());
        refresh (roll);
    }
}

void clipboardItems (PianoRollEditor& roll, const NoteMenuContext& c, int result)
{
    using Id = NoteContextMenuId;
    auto& selection = roll.model.selection;
    // Unlike the other items, this uses the selection alone and falls back to the target only when
    // nothing is selected.
    const auto ids = selection.selectedNotes.empty() ? std::set<int> { c.noteId } : selection.selectedNotes;
    if (result == Id::copy)
        roll.model.clipboards.notes = copyNotesItem (roll.notes, ids);
    else if (result == Id::cut)
    {
        roll.model.clipboards.notes = cutNotesItem (*roll.noteStore, roll.notes, ids, selection);
        refresh (roll);
    }
    else if (result == Id::paste && ! roll.model.clipboards.notes.empty())
    {
        // Pasted notes are placed at the playback start beat.
        pasteNotesItem (*roll.noteStore, roll.model.clipboards.notes, roll.model.playback.playStartBeat, selection);
        refresh (roll);
    }
}

void chopItems (PianoRollEditor& roll, const NoteMenuContext& c, int result)
{
    using Id = NoteContextMenuId;
    if (result == Id::editChop || result == Id::chop)
    {
        // The target is selected first when it is not already, so the chop dialog works on it.
        selectOnly (roll, c.noteId);
        RollDialogHooks::call (roll.dialogs.showChopDialog);
    }
    else if (result == Id::bakeChop)
    {
        bakeChopItem (*roll.noteStore, c.noteId, roll.model.selection);
        refresh (roll);
    }
    else if (result == Id::deleteChop)
    {
        // The transaction exists only for this statement and removes the chop from this one note.
        NoteStore::Transaction (*roll.noteStore).removeChop (c.noteId);
        refresh (roll);
    }
}

void lfoItems (PianoRollEditor& roll, const NoteMenuContext& c, int result)
{
    using Id = NoteContextMenuId;
    if (result == Id::lfo)
        openLfo (roll, c);
    else if (result == Id::editLfo)
        editLfo (roll, c);
    else if (c.lfoIndex >= 0 && (result == Id::bakeLfo || result == Id::deleteLfo))
    {
        // Baking or deleting goes through one transaction on the store.
        NoteStore::Transaction edit (*roll.noteStore);
        if (result == Id::bakeLfo)
            edit.bakePitchLfo (c.noteId, c.lfoIndex);
        else
            edit.removePitchLfo (c.noteId, c.lfoIndex);
    }
    // The roll refreshes after either id, even when no LFO was under the press.
    if (result == Id::bakeLfo || result == Id::deleteLfo)
        refresh (roll);
}
} // namespace

void showNoteContextMenu (PianoRollEditor& roll)
{
    auto& menus = roll.model.menus;
    // Opens only when a menu was requested for a valid note.
    if (! menus.noteMenuPending || menus.menuTargetNoteId < 0)
        return;
    const auto target = menus.menuTargetNoteId;
    // The request is cleared before the menu shows, so each request opens one menu.
    menus.noteMenuPending = false;
    menus.menuTargetNoteId = -1;
    // The context is worked out now and captured by value, so the result acts on where the press
    // was when the menu opened.
    const auto context = locateNoteMenuTarget (roll.notes, target, menus.menuTargetX, roll.getGeometry());
    showRollMenu (roll, buildNoteContextMenu (context, roll.model, roll.notes),
                  [context] (PianoRollEditor& r, int result) { handleNoteContextMenuResult (r, context, result); });
}

void openChangeDesign (PianoRollEditor& roll, int targetId)
{
    RollDialogHooks::call (roll.dialogs.openCustomColours, targetId);
    roll.repaint();
}

void handleNoteContextMenuResult (PianoRollEditor& roll, const NoteMenuContext& c, int result)
{
    using Id = NoteContextMenuId;
    auto& selection = roll.model.selection;
    // Most items act on the selection plus the pressed note.
    auto set = selection.selectedNotes;
    set.insert (c.noteId);
    auto& store = *roll.noteStore;
    switch (result)
    {
        // 0 is treated as the menu closing with no choice.
        case 0: return;
        // Delete and Ghost act on the selection only, not on the pressed note.
        case Id::deleteNotes: deleteSelectedNotes (store, selection); refresh (roll); return;
        case Id::arpeggiate: RollDialogHooks::call (roll.dialogs.showArpDialog); return;
        case Id::tune: RollDialogHooks::call (roll.dialogs.showTuneDialog); return;
        case Id::ghost: toggleGhostOfNotes (store, selection.selectedNotes); refresh (roll); return;
        case Id::follow: toggleFollow (roll, c.noteId); return;
        case Id::changeDesign: openChangeDesign (roll, c.noteId); return;
        case Id::resetColour: resetColours (store, set); refresh (roll); return;
        case Id::simplify:
            // The target is made the selection when it is not already, before the simplify hook
            // runs.
            selectOnly (roll, c.noteId);
            RollDialogHooks::call (roll.dialogs.simplifySelectedNotes);
            return;
        case Id::unison: RollDialogHooks::call (roll.dialogs.showUnisonDialog); return;
        case Id::alignNoteOn:
            if (alignNoteOn (store, set))
                refresh (roll);
            return;
        case Id::convert: convertToStandardMidi (store, set, selection); refresh (roll); return;
        default: break;
    }
    // The remaining ids go to the helpers in turn, and each ignores the ids that are not its own.
    pitchItems (roll, c, result, set);
    clipboardItems (roll, c, result);
    chopItems (roll, c, result);
    lfoItems (roll, c, result);
}
