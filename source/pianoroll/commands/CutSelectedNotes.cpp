/*
 * Cuts the selection into the note clipboard. The ids are copied out first because cutNotesItem
 * also receives the selection and clears it.
 */
#include "pianoroll/commands/CutSelectedNotes.h"

#include "pianoroll/RollEditContext.h"
#include "pianoroll/commands/NoteClipboardItems.h"

bool cutSelectedNotes (RollEditContext& context)
{
    auto& selection = context.model.selection;
    if (selection.selectedNotes.empty())
        return false;

    const auto ids = selection.selectedNotes;
    context.model.clipboards.notes = cutNotesItem (context.store, context.notes, ids, selection);
    return true;
}
