/*
 * Opens the just-intonation dialog on two or more selected notes, or on selected pitch points
 * shown as notes, and centres it on their average screen position. The apply handler is set after
 * open; on the points path it captures the point set. Either apply path retunes through the store,
 * closes the dialog and refreshes the roll. Closing detaches the dialog and deletes it on a later
 * turn.
 */
#include "pianoroll/dialogs/RollTuneDialog.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "gui/generators/TuneDialog.h"
#include "pianoroll/dialogs/DialogDisposal.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/TuneNotes.h"
#include "pianoroll/commands/TunePoints.h"

namespace
{
constexpr int dialogWidth = 320, dialogHeight = 300;

const NoteData* findNote (const std::vector<NoteData>& notes, int id)
{
    for (const auto& n : notes)
        if (n.id == id)
            return &n;
    return nullptr;
}

// Centred on the point, kept 10 pixels inside the roll's top left; the far
// edges give way to the near ones on a roll too small for the dialog.
int placeEdge (float centre, int halfSize, int rollSize, int size)
{
    // For example, centre 100 and half 160 give -60, which becomes 10. With a roll 400 wide and
    // size 320, centre 300 gives 140, capped to 70.
    const int edge = (int) (centre - (float) halfSize);
    if (edge < 10)
        return 10;
    return std::min (edge, rollSize - size - 10);
}
} // namespace

RollTuneDialog::RollTuneDialog (PianoRollEditor& owner) : roll (owner) {}

RollTuneDialog::~RollTuneDialog() = default;

void RollTuneDialog::showTuneDialog()
{
    const auto& selected = roll.model.selection.selectedNotes;
    if (selected.size() < 2)
        return;
    close();
    std::vector<NoteData> shown;
    float sumX = 0.0f, sumY = 0.0f;
    // Reads the store's own copy of the notes rather than the roll's list.
    for (const auto& note : roll.noteStore->copyNotes())
        if (selected.count (note.id) > 0)
        {
            sumX += roll.beatToX (note.startBeat);
            sumY += roll.pitchToY (note.noteNumber);
            shown.push_back (note);
        }
    if (shown.empty())
        return;
    open (std::move (shown), sumX, sumY);
    dialog->onApply = [this] { applyToNotes(); };
}

void RollTuneDialog::showTunePointsDialog()
{
    // Copied, so the apply handler captures the set as it is now even if the selection changes
    // while the dialog is open.
    const auto points = roll.model.selection.selectedPoints;
    if (points.empty())
        return;
    close();
    const auto copy = roll.noteStore->copyNotes();
    std::vector<NoteData> shown;
    float sumX = 0.0f, sumY = 0.0f;
    for (const auto& ref : points)
    {
        const auto* note = findNote (copy, ref.noteId);
        // References to a note that is gone, or to an index outside its curve, are skipped.
        if (note == nullptr || ref.index < 0 || ref.index >= (int) note->pitchPoints.size())
            continue;
        const auto& point = note->pitchPoints[(size_t) ref.index];
        NoteData pointNote;
        // Shown at the point's absolute pitch rounded to a semitone. On note 60, v 0.4 shows as 60
        // and v 0.6 as 61; the start is the note's start plus t times its length.
        pointNote.noteNumber = (int) std::round (note->noteNumber + point.v);
        pointNote.id = note->id;
        pointNote.startBeat = point.t * note->lengthBeats + note->startBeat;
        pointNote.lengthBeats = 0.0;
        sumX += roll.beatToX (pointNote.startBeat);
        // The vertical average uses the note's own row, not the point's pitch.
        sumY += roll.pitchToY (note->noteNumber);
        shown.push_back (pointNote);
    }
    if (shown.empty())
        return;
    open (std::move (shown), sumX, sumY);
    dialog->onApply = [this, points] { applyToPoints (points); };
}

void RollTuneDialog::open (std::vector<NoteData> shown, float sumX, float sumY)
{
    // Both callers return on an empty list, so count is at least 1 here.
    const auto count = (float) shown.size();
    dialog = std::make_unique<TuneDialog>();
    dialog->setNotes (std::move (shown));
    dialog->onClose = [this] { close(); };
    // The sums divided by the count give the centre of the shown notes on each axis.
    const int x = placeEdge (sumX / count, dialogWidth / 2, roll.getWidth(), dialogWidth);
    const int y = placeEdge (sumY / count, dialogHeight / 2, roll.getHeight(), dialogHeight);
    dialog->setBounds (x, y, dialogWidth, dialogHeight);
    roll.addAndMakeVisible (*dialog);
}

void RollTuneDialog::applyToNotes()
{
    // The notes selected now, which may differ from those the preview shows.
    tuneNotes (*roll.noteStore, roll.model.selection.selectedNotes, dialog->getRoot(), dialog->getTable());
    close();
    roll.refreshFromStore();
}

void RollTuneDialog::applyToPoints (const std::set<PointRef>& points)
{
    tunePoints (*roll.noteStore, points, dialog->getRoot(), dialog->getTable());
    close();
    roll.refreshFromStore();
}

void RollTuneDialog::close()
{
    // Without this guard a second close would repaint for nothing.
    if (dialog == nullptr)
        return;
    detachAndDeleteLater (roll, dialog);
    roll.repaint();
}
