/*
 * Places a chord stamp. stampLengthForRelease turns the mouse release into a grid-snapped length.
 * commitStampChord creates the chord's notes in one transaction, then sets the selection and
 * stores the length for later stamps and the Pencil.
 */
#include "pianoroll/commands/StampChord.h"

#include "engine/NoteStore.h"
#include "pianoroll/model/GridSnap.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"

double stampLengthForRelease (const RollModel& model, const RollGeometry& geometry, float releaseX)
{
    const auto end = snapBeatToGridNonNegative (geometry.xToBeat (releaseX), geometry.getPixelsPerBeat(),
                                                model.tools.tripletGrid);
    const auto length = end - model.chords.dragStartBeat;
    // Under 0.2, including negative when released left of the press, the last length is used. A
    // press at 4 and a snapped release at 3.9 give -0.1, so it falls back.
    return length < 0.2 ? model.chords.settings.defaultLength : length;
}

std::vector<int> commitStampChord (RollModel& model, NoteStore& store, int root, double start, double length,
                                   const std::function<void (NoteStore::Transaction&, int)>& applyDefaultExpression)
{
    const auto chord = stampChordFor (model, root, start, length);
    std::vector<int> ids;
    {
        NoteStore::Transaction edit (store);
        for (const auto& stamp : chord)
        {
            const auto id = edit.createNote (stamp.note.noteNumber, stamp.note.startBeat, stamp.note.lengthBeats);
            // A note the store refuses is skipped; the rest of the chord still goes in, and the
            // ids list only created notes.
            if (id < 0)
                continue;
            edit.setVelocity (id, stamp.note.velocity);
            if (applyDefaultExpression)
                applyDefaultExpression (edit, id);
            ids.push_back (id);
        }
    }

    auto& selection = model.selection;
    selection.selectedNotes.clear();
    selection.selectedNotes.insert (ids.begin(), ids.end());
    selection.focusNoteId = ids.empty() ? -1 : ids.front();

    // The length is stored even when no note was created.
    model.chords.settings.defaultLength = length;
    model.tools.lastNoteLength = length;
    return ids;
}
