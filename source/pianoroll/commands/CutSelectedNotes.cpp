#include "pianoroll/commands/CutSelectedNotes.h"

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/commands/CopyNotes.h"

bool cutSelectedNotes (RollEditContext& context)
{
    auto& selection = context.model.selection;
    if (selection.selectedNotes.empty())
        return false;

    copySelectedNotes (context);
    {
        NoteStore::Transaction edit (context.store);
        for (const int id : selection.selectedNotes)
            edit.removeNote (id);
    }
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
    selection.selectedPoints.clear();
    return true;
}
