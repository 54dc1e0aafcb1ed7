/*
 * Fills the note clipboard from the current selection through the shared clipboard builder.
 */
#include "pianoroll/commands/CopyNotes.h"

#include "pianoroll/RollEditContext.h"
#include "pianoroll/commands/NoteClipboardItems.h"

void copySelectedNotes (RollEditContext& context)
{
    context.model.clipboards.notes = copyNotesItem (context.notes, context.model.selection.selectedNotes);
}
