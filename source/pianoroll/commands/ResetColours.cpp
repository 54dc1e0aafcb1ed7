/*
 * Clears each id's own colours inside one transaction, so the whole reset undoes as one step.
 */
#include "pianoroll/commands/ResetColours.h"

#include "engine/NoteStore.h"

void resetColours (NoteStore& store, const std::set<int>& ids)
{
    NoteStore::Transaction edit (store);
    for (const auto id : ids)
        edit.clearColours (id);
}
