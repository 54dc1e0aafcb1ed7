/*
 * Undoes one store step and resets the focus note to -1, meaning none.
 */
#include "pianoroll/commands/UndoEdit.h"

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

bool undoLastEdit (RollEditContext& context)
{
    if (! context.store.canUndo())
        return false;
    context.store.undo();
    context.model.selection.focusNoteId = -1;
    return true;
}
