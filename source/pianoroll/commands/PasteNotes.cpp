/*
 * Pastes the note clipboard at the play-start marker through pasteNotesItem, which makes the undo
 * step and the selection; an empty clipboard returns early.
 */
#include "pianoroll/commands/PasteNotes.h"

#include "pianoroll/RollEditContext.h"
#include "pianoroll/commands/NoteClipboardItems.h"

bool pasteNotes (RollEditContext& context)
{
    const auto& clipboard = context.model.clipboards.notes;
    if (clipboard.empty())
        return false;

    pasteNotesItem (context.store, clipboard, context.model.playback.playStartBeat, context.model.selection);
    return true;
}
