/*
 * Shows the join settings dialog over the roll and runs joins from it. The dialog edits the join
 * length through a pointer into the roll's generator settings. join copies the dialog's random
 * options into those same settings, may draw a fresh seed, then merges the selected notes. done
 * saves the options and detaches the dialog, which is deleted on a later turn of the message loop.
 */
#include "pianoroll/dialogs/RollJoinSettingsDialog.h"

#include <algorithm>

#include "gui/generators/JoinSettingsDialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/MergeSelectedNotes.h"
#include "pianoroll/menus/JoinSettingsOf.h"

RollJoinSettingsDialog::RollJoinSettingsDialog (PianoRollEditor& owner) : roll (owner)
{
}

RollJoinSettingsDialog::~RollJoinSettingsDialog() = default;

void RollJoinSettingsDialog::detachDialog()
{
    if (dialog == nullptr)
        return;
    // The callbacks are cleared before detaching, so the dialog can no longer call into this
    // object.
    dialog->onJoin = dialog->onDone = nullptr;
    detachAndDeleteLater (roll, dialog);
}

void RollJoinSettingsDialog::showJoinSettingsDialog()
{
    // An open dialog is replaced, not reused.
    detachDialog();
    dialog = std::make_unique<JoinSettingsDialog> (&roll.model.generators.joinLen);
    // The dialog learns whether anything is selected only when it opens.
    dialog->setHasSelection (! roll.model.selection.selectedNotes.empty());
    dialog->onJoin = [this] { join(); };
    dialog->onDone = [this] { done(); };
    roll.addAndMakeVisible (*dialog);
    // Placed near the bottom right, at least 10 px from the left edge and 30 px from the top.
    dialog->setBounds (std::max (roll.getWidth() - 440, 10), std::max (roll.getHeight() - 370, 30), 420, 300);
}

void RollJoinSettingsDialog::takeSettings()
{
    auto& settings = roll.model.generators;
    settings.joinRand = dialog->randomize;
    settings.joinRMin = dialog->randMin;
    settings.joinRMax = dialog->randMax;
}

void RollJoinSettingsDialog::join()
{
    if (dialog == nullptr)
        return;
    takeSettings();
    // Each join draws its own seed, so joining again after an undo glides
    // differently.
    if (roll.model.generators.joinRand)
        roll.model.menus.joinSeed = (std::uint32_t) juce::Random::getSystemRandom().nextInt();
    // The settings and seed are stored even when nothing is selected; only the merge is skipped.
    if (roll.model.selection.selectedNotes.empty())
        return;
    // mergeSelectedNotes works on the store and the roll's selection, with options read from the
    // roll after the settings above were taken.
    mergeSelectedNotes (*roll.noteStore, roll.model.selection, joinSettingsOf (roll));
    roll.refreshFromStore();
    roll.repaint();
}

void RollJoinSettingsDialog::done()
{
    if (dialog == nullptr)
        return;
    takeSettings();
    // Detached from within the dialog's own Done handler, which is why detachAndDeleteLater defers
    // the deletion.
    detachDialog();
    roll.repaint();
}
