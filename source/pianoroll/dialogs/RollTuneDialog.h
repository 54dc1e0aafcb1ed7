#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollSelection.h"

class PianoRollEditor;
class TuneDialog;

// The roll's side of the just-intonation dialog: opens it on the selected
// notes or on the selected pitch points, placed near them, and on Apply
// retunes them in one undo step. Cancel changes nothing. One dialog at a
// time: opening again replaces an open one without applying it.
class RollTuneDialog
{
public:
    explicit RollTuneDialog (PianoRollEditor& roll);
    ~RollTuneDialog();

    // Needs two or more selected notes.
    void showTuneDialog();
    // Needs a selected pitch point of a note that still has it.
    void showTunePointsDialog();

    TuneDialog* getDialog() const noexcept { return dialog.get(); }

private:
    void open (std::vector<NoteData> shown, float sumX, float sumY);
    void applyToNotes();
    void applyToPoints (const std::set<PointRef>& points);
    // Hides the dialog and deletes it on a later turn: its own button
    // handler may still be running.
    void close();

    PianoRollEditor& roll;
    std::unique_ptr<TuneDialog> dialog;
};
