/*
 * Removes the selected notes in a scoped transaction, then clears the selection and the focus once
 * that undo step has closed.
 */
#include "pianoroll/commands/DeleteSelectedNotes.h"

#include "engine/NoteStore.h"
#include "pianoroll/model/RollSelection.h"

void deleteSelectedNotes (NoteStore& store, RollSelection& selection)
{
    {
        NoteStore::Transaction edit (store);
        for (const auto id : selection.selectedNotes)
            edit.removeNote (id);
    }
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
}
