/*
 * Redo goes through the store's own history; of the roll's selection only the focus note is
 * touched, and it is cleared.
 */
#include "pianoroll/commands/RedoEdit.h"

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

bool redoLastEdit (RollEditContext& context)
{
    if (! context.store.canRedo())
        return false;
    context.store.redo();
    context.model.selection.focusNoteId = -1;
    return true;
}
