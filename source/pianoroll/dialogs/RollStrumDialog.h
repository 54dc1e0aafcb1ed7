#pragma once

#include <memory>
#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/dialogs/DialogNoteBackup.h"

class PianoRollEditor;
class StrumDialog;

// The roll's side of the strum generator: opens the dialog on the selection,
// re-strums the notes as they were at opening after each change, and on
// Apply keeps the result as one undo step and the settings for quick strum;
// Cancel puts the notes back whole (timing, curves and lanes). Also runs
// quick strum.
class RollStrumDialog
{
public:
    explicit RollStrumDialog (PianoRollEditor& roll);
    ~RollStrumDialog();

    void showStrumDialog();
    void previewStrum();
    void applyStrum();
    void cancelStrum();
    void applyQuickStrum();

    StrumDialog* getDialog() const noexcept { return dialog.get(); }

private:
    // Hides the dialog and deletes it on a later turn: its own button
    // handler is still running.
    void closeDialog();
    void strumSnapshot (NoteStore::Transaction& edit, double amount, int direction, bool keepEnd, const std::vector<PitchPoint>& curve, int seed);
    void refresh();

    PianoRollEditor& roll;
    std::unique_ptr<StrumDialog> dialog;
    DialogNoteBackup backup;
    bool closing = false;
};
