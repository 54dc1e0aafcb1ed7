/*
 * Connects the roll to the chop dialog and to the quick chop. Opening snapshots the selected notes
 * and pushes one undo step; each preview then writes the dialog's settings onto those notes in
 * transactions that push no step of their own. Save, Bake and Cancel each finish by posting a
 * close tagged with the current dialog serial, and closeChopDialog ignores a tag that no longer
 * matches, so a dialog opened meanwhile stays. The quick chop reuses the settings remembered by
 * Save or Bake to slice the selection into real notes without a dialog.
 */
#include "pianoroll/dialogs/RollChopDialog.h"

#include <algorithm>
#include <set>

#include "engine/NoteStore.h"
#include "generators/QuickChop.h"
#include "gui/generators/ChopDialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/BakeChopItem.h"

RollChopDialog::RollChopDialog (PianoRollEditor& owner) : roll (owner)
{
}

// The dialog is a child of the roll and goes with it; the chop it applied
// stays on the notes, as when another dialog replaces it.
RollChopDialog::~RollChopDialog() = default;

void RollChopDialog::refresh()
{
    // Reloads the roll's notes from the store before repainting, so the roll shows what the
    // transactions wrote.
    roll.refreshFromStore();
    roll.repaint();
}

void RollChopDialog::detachDialog()
{
    if (dialog == nullptr)
        return;
    // The callbacks are cleared first, so nothing the dialog still sends can call back into this
    // object once it is detached.
    dialog->onPreview = nullptr;
    dialog->onSave = dialog->onBake = dialog->onCancel = nullptr;
    detachAndDeleteLater (roll, dialog);
}

//==============================================================================
void RollChopDialog::showChopDialog()
{
    const auto& selected = roll.model.selection.selectedNotes;
    if (selected.empty())
        return;
    // Opening the chop dialog closes the quick-start panel.
    roll.model.panels.quickStartOpen = false;
    // Replacing an open dialog does not cancel it: its chop stays.
    detachDialog();
    // Refreshed first, so that roll.notes matches the store before the snapshot is taken.
    roll.refreshFromStore();
    chopSnapshot.clear();
    for (const auto& note : roll.notes)
        if (selected.count (note.id) > 0)
            chopSnapshot.push_back (note);
    // When no selected id matches a roll note, no step is pushed and no dialog opens.
    if (chopSnapshot.empty())
        return;

    // The only undo step of this dialog; previews, Bake and Cancel push none.
    roll.noteStore->pushUndo();
    dialog = std::make_unique<ChopDialog>();
    // A new serial for each open, so a close posted by an earlier dialog finds a mismatch.
    ++dialogSerial;
    // A single note that already has a chop opens with its settings; several notes open with
    // whatever the new dialog starts with.
    if (chopSnapshot.size() == 1 && chopSnapshot.front().hasChop)
        dialog->loadSettings (chopSnapshot.front().chop);
    // The values passed to the preview are ignored, and the settings are read back from the
    // dialog.
    dialog->onPreview = [this] (std::vector<double>) { applyChop(); };
    dialog->onSave = [this] { save(); };
    dialog->onBake = [this] { bake(); };
    dialog->onCancel = [this] { cancel(); };
    dialog->setBounds (std::max (10, roll.getWidth() - 540), std::max (30, roll.getHeight() - 750), 520, 680);
    roll.addAndMakeVisible (*dialog);
    dialog->toFront (true);
    // The notes are chopped as soon as the dialog opens.
    applyChop();
}

void RollChopDialog::applyChop()
{
    if (dialog == nullptr)
        return;
    // The settings are read once and written onto every snapshot note still in the store.
    const auto settings = dialog->buildChopSettings();
    {
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        for (const auto& original : chopSnapshot)
            if (const auto* now = edit.findNote (original.id))
            {
                auto chopped = *now;
                // Only the chop fields change; the rest of the live note stays.
                chopped.hasChop = true;
                chopped.chop = settings;
                edit.replaceNote (chopped);
            }
    }
    refresh();
}

//==============================================================================
void RollChopDialog::rememberForQuickChop()
{
    // Copies the dialog's slices, gap and three curves into the quick chop settings and marks them
    // saved, which also flags the quick chop to the roll's key actions.
    const auto settings = dialog->buildChopSettings();
    quickChop.slices = settings.slices;
    quickChop.gap = settings.gap;
    quickChop.speedCurve = settings.CSP;
    quickChop.velocityCurve = settings.CVP;
    quickChop.gapCurve = settings.CGP;
    quickChop.saved = true;
    roll.keyActions.hasQuickChop = true;
}

void RollChopDialog::save()
{
    if (dialog == nullptr)
        return;
    // Save keeps the chop the previews already wrote, and only closes.
    rememberForQuickChop();
    postClose();
}

void RollChopDialog::bake()
{
    if (dialog == nullptr)
        return;
    rememberForQuickChop();
    std::set<int> baked;
    {
        // The undo step pushed at opening leads back to the notes unchopped.
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        for (const auto& original : chopSnapshot)
            for (const auto id : bakeChopThinned (edit, original.id))
                baked.insert (id);
    }
    // The bake changed the store, so the roll's notes are refreshed before the selection points at
    // them.
    roll.refreshFromStore();
    auto& selection = roll.model.selection;
    selection.selectedNotes = baked;
    if (! baked.empty())
        selection.focusNoteId = *baked.begin();
    postClose();
}

void RollChopDialog::cancel()
{
    if (dialog == nullptr)
        return;
    {
        // Each note gets back the chop it had, rhythm slices included; the
        // opening undo step stays and, undone, changes nothing more.
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        for (const auto& original : chopSnapshot)
        {
            // A note that had no chop loses it again.
            if (! original.hasChop)
            {
                edit.removeChop (original.id);
                continue;
            }
            // Notes deleted meanwhile are skipped.
            if (const auto* now = edit.findNote (original.id))
            {
                auto restored = *now;
                restored.hasChop = true;
                restored.chop = original.chop;
                edit.replaceNote (restored);
            }
        }
    }
    refresh();
    postClose();
}

void RollChopDialog::postClose()
{
    // Posted rather than closed at once, because this runs inside a dialog button handler; the
    // call goes through roll.whileAlive, and the serial captured now decides in closeChopDialog
    // whether this close still applies.
    juce::MessageManager::callAsync (roll.whileAlive ([serial = dialogSerial] (PianoRollEditor& r)
                                                      { r.chopDialogs.closeChopDialog (serial); }));
}

void RollChopDialog::closeChopDialog (int serial)
{
    // A dialog opened since belongs to someone else's close.
    if (serial != dialogSerial || dialog == nullptr)
        return;
    // Runs on a later turn of the message loop, so none of the dialog's handlers is still running
    // when it is removed and deleted.
    chopSnapshot.clear();
    roll.removeChildComponent (dialog.get());
    dialog.reset();
    refresh();
}

//==============================================================================
void RollChopDialog::applyQuickChop()
{
    auto& selection = roll.model.selection;
    if (selection.selectedNotes.empty())
        return;
    // Without remembered settings, the quick chop falls back to the full dialog.
    if (! quickChop.saved)
    {
        showChopDialog();
        return;
    }
    roll.refreshFromStore();
    // One undo step for the whole quick chop; the transaction below pushes none.
    roll.noteStore->pushUndo();
    // The slice boundaries come from the saved settings alone, so every note is cut at the same
    // bounds.
    const auto bounds = quickChopBoundaries (quickChop);
    // With no boundaries, nothing is sliced.
    if (bounds.empty())
        return;

    std::set<int> added;
    {
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        // Walks roll.notes, refreshed above, for the notes whose ids are selected.
        for (const auto& note : roll.notes)
        {
            if (selection.selectedNotes.count (note.id) == 0)
                continue;
            // Each selected note is removed and replaced by its slices, whose new ids are
            // collected.
            edit.removeNote (note.id);
            for (auto& slice : quickChopSlices (note, bounds, quickChop))
                added.insert (edit.addNote (std::move (slice)));
        }
    }
    // The selection becomes the new slices, with focus on the smallest of their ids.
    selection.selectedNotes = added;
    if (! added.empty())
        selection.focusNoteId = *added.begin();
    refresh();
}
