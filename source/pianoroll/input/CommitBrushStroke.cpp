/*
 * Fits the sampled stroke to a note, with its beats snapped through the roll's grid, and creates
 * the note and its pitch curve in one transaction. It then clears the samples and refreshes the
 * roll's notes.
 */
#include "pianoroll/input/CommitBrushStroke.h"

#include "engine/NoteStore.h"
#include "pianoroll/input/RollEditHelpers.h"

void commitBrushStroke (RollEditContext& context)
{
    auto& samples = context.model.brush.samples;
    if (samples.size() >= 2)
    {
        const auto note = fitBrushStroke (samples, [&context] (double beat) { return snapBeat (context, beat); });
        int id = -1;
        {
            // The stroke's press took the undo step.
            NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
            id = edit.createNote (note.noteNumber, note.start, note.length);
            edit.setPitchPoints (id, note.points);
        }
        auto& selection = context.model.selection;
        selection.selectedNotes = { id };
        selection.focusNoteId = id;
    }
    // The samples are cleared on both paths, so a one-sample tap leaves no stroke behind.
    samples.clear();
    refreshNotes (context);
}
