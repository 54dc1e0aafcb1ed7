#include "pianoroll/dialogs/RollStrumDialog.h"

#include <algorithm>
#include <set>

#include "engine/NoteStore.h"
#include "generators/StrumTimings.h"
#include "gui/generators/StrumDialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/QuickStrum.h"
#include "engine/TransportState.h"

RollStrumDialog::RollStrumDialog (PianoRollEditor& owner) : roll (owner)
{
}

RollStrumDialog::~RollStrumDialog()
{
    // The store outlives the roll: a preview must not stay in the sketch.
    closing = true;
    if (dialog != nullptr)
        cancelStrum();
}

void RollStrumDialog::refresh()
{
    if (closing)
        return;
    roll.refreshFromStore();
    roll.repaint();
}

void RollStrumDialog::closeDialog()
{
    detachAndDeleteLater (roll, dialog);
}

void RollStrumDialog::showStrumDialog()
{
    auto& selection = roll.model.selection.selectedNotes;
    if (selection.empty())
        return;
    roll.model.panels.quickStartOpen = false;
    // An open dialog goes without its Cancel: what it previewed is where the
    // new one starts.
    if (dialog != nullptr)
    {
        roll.removeChildComponent (dialog.get());
        dialog.reset();
    }
    roll.refreshFromStore();

    backup.take (roll.notes, selection);
    if (backup.empty())
        return;

    dialog = std::make_unique<StrumDialog>();
    if (roll.transport != nullptr && roll.transport->hostBpm.load() > 0.0)
    {
        dialog->tempo = roll.transport->hostBpm.load();
        dialog->updateAmountLabel();
    }
    dialog->onPreview = [this] { previewStrum(); };
    dialog->onApply = [this] { applyStrum(); };
    dialog->onCancel = [this] { cancelStrum(); };
    dialog->setBounds (std::max (roll.getWidth() - 500, 10), std::max (roll.getHeight() - 470, 30), 480, 400);
    roll.addAndMakeVisible (*dialog);
    dialog->toFront (false);
}

// The notes the dialog opened on, whatever the selection has become since.
void RollStrumDialog::strumSnapshot (NoteStore::Transaction& edit, double amount, int direction, bool keepEnd, const std::vector<PitchPoint>& curve, int seed)
{
    std::set<int> ids;
    for (const auto& note : backup.notes())
        ids.insert (note.id);
    ::applyStrum (edit, backup.notes(), ids, amount, direction, keepEnd, curve, seed);
}

void RollStrumDialog::previewStrum()
{
    if (backup.empty() || dialog == nullptr)
        return;
    // Each preview starts from the notes at opening, never from the last one:
    // a strum moves points pushed against a note's start, which timing
    // alone would not bring back.
    {
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none); // Apply takes the step
        backup.restore (edit);
        strumSnapshot (edit, dialog->amount, dialog->direction == 0 || dialog->direction == 1 ? dialog->direction : 2,
                       dialog->endMode == 0, dialog->getCurve(), dialog->seed);
    }
    refresh();
}

void RollStrumDialog::applyStrum()
{
    if (dialog == nullptr)
        return;
    auto& last = roll.model.generators.lastStrum;
    last.direction = dialog->direction == 0 || dialog->direction == 1 ? dialog->direction : 2;
    last.amount = dialog->amount;
    last.keepEnd = dialog->endMode == 0;
    last.curve = dialog->getCurve();
    last.seed = dialog->seed;
    last.stored = true;
    roll.keyActions.hasQuickStrum = true;

    {
        // The preview goes first, so that the step holds the notes as the dialog found them.
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        backup.restore (edit);
        edit.pushUndo();
        strumSnapshot (edit, last.amount, last.direction, last.keepEnd, last.curve, last.seed);
    }
    backup.clear();
    closeDialog();
    refresh();
}

void RollStrumDialog::cancelStrum()
{
    {
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        backup.restore (edit);
    }
    backup.clear();
    closeDialog();
    refresh();
}

void RollStrumDialog::applyQuickStrum()
{
    const auto& selection = roll.model.selection.selectedNotes;
    if (selection.empty())
        return;
    roll.refreshFromStore();
    ::applyQuickStrum (*roll.noteStore, roll.notes, selection, roll.model.generators.lastStrum);
    roll.refreshFromStore();
    roll.repaint();
}
