#pragma once

#include <memory>
#include <vector>

#include "engine/NoteData.h"
#include "generators/QuickChopSettings.h"

class ChopDialog;
class PianoRollEditor;

// The roll's side of the chop dialog and the quick chop. Opening the dialog
// pushes its one undo step and chops the selected notes at once; every edit
// rewrites their chop without a step of its own. Save keeps the chop and
// remembers it for the quick chop, Bake turns the slices into real notes,
// Cancel gives each note back the chop it had. All three close the dialog
// on a later turn of the message loop, never from inside its own button.
class RollChopDialog
{
public:
    explicit RollChopDialog (PianoRollEditor& roll);
    ~RollChopDialog();

    void showChopDialog();
    // Writes the dialog's settings onto the notes it was opened on.
    void applyChop();
    // Replaces the selected notes by real slices with the remembered
    // settings (one undo step); opens the dialog while none are remembered.
    void applyQuickChop();

    ChopDialog* getDialog() const noexcept { return dialog.get(); }
    const QuickChopSettings& getQuickChop() const noexcept { return quickChop; }

private:
    void save();
    void bake();
    void cancel();
    void rememberForQuickChop();
    void postClose();
    void closeChopDialog (int serial);
    // Takes the dialog off the roll and deletes it on a later turn.
    void detachDialog();
    void refresh();

    PianoRollEditor& roll;
    std::unique_ptr<ChopDialog> dialog;
    int dialogSerial = 0;
    // The notes as they were when the dialog opened, in the roll's order.
    std::vector<NoteData> chopSnapshot;
    QuickChopSettings quickChop;
};
