#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "gui/generators/ArpDialog.h"
#include "gui/generators/UnisonDialog.h"
#include "pianoroll/dialogs/RollGeneratorPreview.h"

class PianoRollEditor;

// The arpeggiator and the detuned unison on the roll: each opens its dialog
// on notes it takes out of the sketch, shows the dialog's output live as
// ordinary notes, and keeps it on Apply (the undo step pushed at the open is
// the only one) or brings the notes back on Cancel. The two generators keep
// separate state, so both dialogs can be open at once.
class RollArpUnisonDialogs
{
public:
    explicit RollArpUnisonDialogs (PianoRollEditor& roll);
    // An open dialog goes without Apply or Cancel: the sketch keeps what it
    // holds, and the open's undo step brings the sources back.
    ~RollArpUnisonDialogs();

    // On the selected notes; nothing when none is selected.
    void showArpDialog();
    // On the focus note, else on the selected note with the smallest id.
    void showUnisonDialog();

    std::unique_ptr<ArpDialog> arpDialog;
    std::vector<NoteData> arpSources;     // in store order
    std::set<int> arpSavedSelection;      // what Cancel selects again
    std::vector<int> arpPreviewIds;       // in the order they were added

    std::unique_ptr<UnisonDialog> unisonDialog;
    NoteData unisonSource;
    int unisonTargetId = -1;              // -1 while no dialog is open
    std::vector<int> unisonPreviewIds;

private:
    void placeArpDialog();
    void applyArp();
    void cancelArp();
    void applyUnison();
    void cancelUnison();
    void dropDialog (juce::Component& dialog);

    PianoRollEditor& roll;
    RollGeneratorPreview arpPreview, unisonPreview;
};
