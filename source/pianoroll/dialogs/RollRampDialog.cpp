#include "pianoroll/dialogs/RollRampDialog.h"

#include <algorithm>

#include "engine/CurveEvaluation.h"
#include "engine/NoteStore.h"
#include "generators/RampPlacement.h"
#include "gui/generators/RampDialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/QuickRamp.h"
#include "engine/TransportState.h"

RollRampDialog::RollRampDialog (PianoRollEditor& owner) : roll (owner)
{
}

RollRampDialog::~RollRampDialog()
{
    // The store outlives the roll: a preview must not stay in the sketch.
    closing = true;
    if (dialog != nullptr)
        cancelRamp();
}

void RollRampDialog::refresh()
{
    if (closing)
        return;
    roll.refreshFromStore();
    roll.repaint();
}

void RollRampDialog::closeDialog()
{
    detachAndDeleteLater (roll, dialog);
}

void RollRampDialog::showRampDialog()
{
    auto& selection = roll.model.selection.selectedNotes;
    if (selection.empty())
        return;
    roll.model.panels.quickStartOpen = false;
    roll.refreshFromStore();

    backup.take (roll.notes, selection);
    if (backup.empty())
        return;

    // An open dialog goes without its Cancel: what it previewed is where the
    // new one starts.
    if (dialog != nullptr)
    {
        roll.removeChildComponent (dialog.get());
        dialog.reset();
    }
    dialog = std::make_unique<RampDialog>();
    const auto& first = backup.notes().front();
    dialog->referenceLength = first.lengthBeats;
    dialog->referenceBase = evaluatePitchCurve (first.pitchPoints, 0.0);
    if (dialog->time > first.lengthBeats)
        dialog->time = first.lengthBeats;
    dialog->updateTimeLabel();
    dialog->previewShape();
    if (roll.transport != nullptr && roll.transport->hostBpm.load() > 0.0)
    {
        dialog->tempo = roll.transport->hostBpm.load();
        dialog->updateTimeLabel();
    }
    dialog->onPreview = [this] (std::vector<PitchPoint>) { previewRamp(); };
    dialog->onApply = [this] { applyRamp(); };
    dialog->onCancel = [this] { cancelRamp(); };
    roll.addAndMakeVisible (*dialog);
    dialog->setBounds (std::max (roll.getWidth() - 500, 10), std::max (roll.getHeight() - 545, 30), 480, 475);
    dialog->toFront (false);
}

// Every kept note gets the dialog's ramp; a note or ramp shorter than
// 0.001 beat leaves the note as it was. Preview and Apply scale the random
// depth alike, so what Apply keeps is what the preview showed.
void RollRampDialog::rampSnapshot (NoteStore::Transaction& edit)
{
    const RampPlacementSettings placing { dialog->time, dialog->atEnd, dialog->extendMidi };
    const auto& shape = dialog->shapeCanvas.getPoints();
    const double half = dialog->getDepth() / 2.0;
    const auto& notes = backup.notes();
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = notes[i];
        const double factor = dialog->randomDepth ? rampDepthFactor ((std::uint32_t) i, (std::uint32_t) dialog->seed) : 1.0;
        const double amplitude = half * factor;
        if (const auto placed = placeRamp (note.pitchPoints, note.startBeat, note.lengthBeats, shape, amplitude, amplitude, placing))
            writeRampPlacement (edit, note.id, *placed, placing.extendMidi);
    }
}

void RollRampDialog::previewRamp()
{
    if (backup.empty() || dialog == nullptr)
        return;
    // Each preview starts from the notes at opening, so switching "Extend
    // MIDI" off leaves no trace of an earlier lengthening.
    {
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none); // Apply takes the step
        backup.restore (edit);
        rampSnapshot (edit);
    }
    refresh();
}

void RollRampDialog::applyRamp()
{
    if (dialog == nullptr)
        return;
    auto& last = roll.model.generators.lastRamp;
    last.depth = dialog->getDepth();
    last.time = dialog->time;
    last.extendMidi = dialog->extendMidi;
    last.atEnd = dialog->atEnd;
    last.randomDepth = dialog->randomDepth;
    last.shape = dialog->shapeCanvas.getPoints();

    {
        // The preview goes first, so that the step holds the notes as the dialog found them.
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        backup.restore (edit);
        edit.pushUndo();
        rampSnapshot (edit);
    }
    closeDialog();
    backup.clear();
    refresh();
}

void RollRampDialog::cancelRamp()
{
    {
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        backup.restore (edit);
    }
    closeDialog();
    backup.clear();
    refresh();
}

void RollRampDialog::applyQuickRamp()
{
    const auto& selection = roll.model.selection.selectedNotes;
    if (selection.empty())
        return;
    roll.refreshFromStore();
    ::applyQuickRamp (*roll.noteStore, roll.notes, selection, roll.model.generators.lastRamp);
    roll.refreshFromStore();
}
