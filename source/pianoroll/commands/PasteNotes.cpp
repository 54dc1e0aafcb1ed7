#include "pianoroll/commands/PasteNotes.h"

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

bool pasteNotes (RollEditContext& context)
{
    const auto& clipboard = context.model.clipboards.notes;
    if (clipboard.empty())
        return false;

    auto& selection = context.model.selection;
    selection.selectedNotes.clear();
    selection.selectedPoints.clear();
    selection.focusNoteId = -1;

    const auto at = context.model.playback.playStartBeat;
    NoteStore::Transaction edit (context.store);
    for (auto note : clipboard)
    {
        note.startBeat += at;
        const int id = edit.addNote (std::move (note));
        selection.selectedNotes.insert (id);
        if (selection.focusNoteId < 0)
            selection.focusNoteId = id;
    }
    return true;
}
