/*
 * Merges the selected notes in one transaction. It reads them through the edit, lets mergeNotes
 * build the result, then replaces them with one new note carrying that curve.
 */
#include "pianoroll/commands/MergeSelectedNotes.h"

#include "engine/NoteStore.h"
#include "pianoroll/model/RollSelection.h"

void mergeSelectedNotes (NoteStore& store, RollSelection& selection, const JoinSettings& settings)
{
    if (selection.selectedNotes.size() < 2)
        return;
    NoteStore::Transaction edit (store);
    std::vector<NoteData> picked;
    for (const auto& id : selection.selectedNotes)
        if (const auto* n = edit.findNote (id))
            picked.push_back (*n);

    MergedNote merged;
    // A failed merge returns with the selection untouched and no notes removed.
    if (! mergeNotes (picked, settings, merged))
        return;
    for (const auto& n : picked)
        edit.removeNote (n.id);
    const auto id = edit.createNote (merged.noteNumber, merged.startBeat, merged.lengthBeats);
    edit.setPitchPoints (id, merged.pitchPoints);
    selection.selectedNotes = { id };
    selection.focusNoteId = id;
}
