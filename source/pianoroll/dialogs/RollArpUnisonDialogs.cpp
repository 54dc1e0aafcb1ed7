/*
 * Drives the arpeggiator and unison dialogs on the roll, each through its own
 * RollGeneratorPreview. Opening copies the sources from the store, has the preview take them out,
 * and wires the dialog's preview, apply and cancel callbacks back here. Each preview from the
 * dialog replaces the previous preview notes. Apply asks the preview to keep its notes and falls
 * back to cancel when there are none; cancel puts the sources back and maps the saved selection
 * onto their current ids. Each preview holds a reference to the id list declared here, so the two
 * share that state.
 */
#include "pianoroll/dialogs/RollArpUnisonDialogs.h"

#include <algorithm>

#include "editor/ThemeManager.h"
#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"

// Each preview is handed the public id list it fills.
RollArpUnisonDialogs::RollArpUnisonDialogs (PianoRollEditor& owner)
    : roll (owner), arpPreview (owner, arpPreviewIds), unisonPreview (owner, unisonPreviewIds)
{
}

RollArpUnisonDialogs::~RollArpUnisonDialogs()
{
    // Only takes the dialogs off the roll: no preview is kept or put back, so the store stays as
    // it is.
    if (arpDialog != nullptr)
        dropDialog (*arpDialog);
    if (unisonDialog != nullptr)
        dropDialog (*unisonDialog);
}

void RollArpUnisonDialogs::dropDialog (juce::Component& dialog)
{
    roll.removeChildComponent (&dialog);
}

//==============================================================================
void RollArpUnisonDialogs::showArpDialog()
{
    auto& selection = roll.model.selection;
    if (selection.selectedNotes.empty())
        return;
    // Opening again drops the open dialog as it stands: its preview stays as
    // ordinary notes, which are what is selected now and so the new source.
    arpPreview.close (arpDialog);
    // Sources, saved selection and preview ids are reset before the new sources are read.
    arpSources.clear();
    arpSavedSelection = selection.selectedNotes;
    arpPreviewIds.clear();

    // Sources come from the store in its order, filtered by the saved selection; selected ids no
    // longer in the store drop out.
    for (const auto& note : roll.noteStore->copyNotes())
        if (arpSavedSelection.count (note.id) > 0)
            arpSources.push_back (note);
    // When no selected id is in the store, nothing is taken out and no dialog opens.
    if (arpSources.empty())
        return;
    // Removes the sources in the one undo step this open pushes.
    arpPreview.takeOut (arpSources);

    arpDialog = std::make_unique<ArpDialog>();
    arpDialog->notes = arpSources;
    // Each result from the dialog replaces the previous preview notes and selects them.
    arpDialog->onPreview = [this] (std::vector<NoteData> result) { arpPreview.show (result); };
    arpDialog->onApply = [this] { applyArp(); };
    arpDialog->onCancel = [this] { cancelArp(); };
    placeArpDialog();
}

void RollArpUnisonDialogs::placeArpDialog()
{
    // The centre of the sources in roll pixels, averaged over note starts and pitches; arpSources
    // is never empty here, since showArpDialog returns before this call when it is.
    float cx = 0.0f, cy = 0.0f;
    for (const auto& note : arpSources)
    {
        cx += roll.beatToX (note.startBeat);
        cy += roll.pitchToY (note.noteNumber);
    }
    cx /= (float) arpSources.size();
    cy /= (float) arpSources.size();
    // The lower bound first: on a roll too small for the dialog the upper
    // bound wins.
    const auto keepInside = [] (int v, int high) { return v < 10 ? 10 : std::min (v, high); };
    // Placed up and to the left of that centre: a centre x of 400 gives 250, kept between 10 and
    // the roll width minus 430.
    const int x = keepInside ((int) cx - 150, roll.getWidth() - 430);
    const int y = keepInside ((int) cy - 120, roll.getHeight() - 350);
    arpDialog->setBounds (x, y, 420, 340);
    roll.addAndMakeVisible (*arpDialog);
}

void RollArpUnisonDialogs::applyArp()
{
    // keep selects the preview notes and clears the id list; false means there are no preview
    // notes.
    if (! arpPreview.keep())
    {
        // Nothing to keep: applying must not drop the notes.
        cancelArp();
        return;
    }
    // The source state is cleared, then the dialog closes; close also cuts its preview callback.
    arpSources.clear();
    arpSavedSelection.clear();
    arpPreviewIds.clear();
    arpPreview.close (arpDialog);
}

void RollArpUnisonDialogs::cancelArp()
{
    // putBack maps each source id to the id it has now; a source that is added again gets a new
    // id.
    const auto ids = arpPreview.putBack (arpSources);
    auto& selection = roll.model.selection;
    selection.selectedNotes.clear();
    for (const int id : arpSavedSelection)
    {
        const auto moved = ids.find (id);
        // Saved ids with no entry in the map are selected as they were.
        selection.selectedNotes.insert (moved != ids.end() ? moved->second : id);
    }
    if (! selection.selectedNotes.empty())
        selection.focusNoteId = *selection.selectedNotes.begin();
    arpSources.clear();
    arpSavedSelection.clear();
    arpPreview.close (arpDialog);
}

//==============================================================================
void RollArpUnisonDialogs::showUnisonDialog()
{
    auto& selection = roll.model.selection;
    // The focus note first, else the smallest selected id; a negative id means no note.
    int target = selection.focusNoteId;
    if (target < 0)
    {
        if (selection.selectedNotes.empty())
            return;
        target = *selection.selectedNotes.begin();
        if (target < 0)
            return;
    }
    // An open unison dialog is closed as it stands, and its preview stays as ordinary notes.
    unisonPreview.close (unisonDialog);
    unisonTargetId = target;
    unisonPreviewIds.clear();

    const auto all = roll.noteStore->copyNotes();
    const auto found = std::find_if (all.begin(), all.end(), [target] (const NoteData& n) { return n.id == target; });
    // When the target is not in the store, the target id goes back to -1 and no dialog opens.
    if (found == all.end())
    {
        unisonTargetId = -1;
        return;
    }
    unisonSource = *found;
    // The single source is taken out in the undo step of this open.
    unisonPreview.takeOut ({ unisonSource });

    unisonDialog = std::make_unique<UnisonDialog> (getThemeManager().getAccentColour());
    unisonDialog->note = unisonSource;
    // The voices are built before any of the callbacks below is assigned.
    unisonDialog->buildUnisonNotes();
    unisonDialog->onPreview = [this] (std::vector<NoteData> voices) { unisonPreview.show (voices); };
    unisonDialog->onApply = [this] { applyUnison(); };
    unisonDialog->onCancel = [this] { cancelUnison(); };
    // Pinned near the bottom right, never closer than 10 px to the left edge or 30 px to the top.
    unisonDialog->setBounds (std::max (10, roll.getWidth() - 500), std::max (30, roll.getHeight() - 420), 480, 350);
    roll.addAndMakeVisible (*unisonDialog);
    unisonDialog->toFront (true);
    unisonDialog->grabKeyboardFocus();
}

void RollArpUnisonDialogs::applyUnison()
{
    // No voices (detune 0): applying keeps the note rather than deleting it.
    if (! unisonPreview.keep())
    {
        cancelUnison();
        return;
    }
    // A target id of -1 marks that no dialog is open.
    unisonTargetId = -1;
    unisonPreviewIds.clear();
    unisonPreview.close (unisonDialog);
}

void RollArpUnisonDialogs::cancelUnison()
{
    // The source goes back as a one-note list; its id changes when it has to be added again.
    const auto ids = unisonPreview.putBack ({ unisonSource });
    const auto moved = ids.find (unisonTargetId);
    const int id = moved != ids.end() ? moved->second : unisonTargetId;
    auto& selection = roll.model.selection;
    selection.focusNoteId = id;
    selection.selectedNotes.clear();
    // The id is negative only when no target was set, and then the selection stays empty.
    if (id >= 0)
        selection.selectedNotes.insert (id);
    unisonTargetId = -1;
    unisonPreview.close (unisonDialog);
}
