#pragma once

#include <memory>
#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/dialogs/DialogNoteBackup.h"

class PianoRollEditor;
class RampDialog;

// The roll's side of the ramp generator: opens the dialog on the selection,
// re-ramps every selected note from the notes as they were at opening after
// each change, and on Apply keeps the result as one undo step and the
// settings for quick ramp; Cancel puts the notes back whole. Also runs quick
// ramp.
class RollRampDialog
{
public:
    explicit RollRampDialog (PianoRollEditor& roll);
    ~RollRampDialog();

    void showRampDialog();
    void previewRamp();
    void applyRamp();
    void cancelRamp();
    void applyQuickRamp();

    RampDialog* getDialog() const noexcept { return dialog.get(); }

private:
    // Hides the dialog and deletes it on a later turn: its own button
    // handler is still running.
    void closeDialog();
    // The notes as they were at opening, curves, lanes and timing alike.
    void rampSnapshot (NoteStore::Transaction& edit);
    void refresh();

    PianoRollEditor& roll;
    std::unique_ptr<RampDialog> dialog;
    DialogNoteBackup backup;
    bool closing = false;
};
