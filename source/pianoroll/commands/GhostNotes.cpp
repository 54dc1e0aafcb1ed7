/*
 * Ghost commands, each running its setGhosted calls inside a single transaction. The toggle reads
 * the flags through that same edit, so it sees the store's current state.
 */
#include "pianoroll/commands/GhostNotes.h"

#include <algorithm>

#include "engine/NoteStore.h"

bool anyGhosted (const std::vector<NoteData>& notes, const std::set<int>& ids)
{
    return std::any_of (notes.begin(), notes.end(), [&] (const auto& n) { return n.ghosted && ids.count (n.id) > 0; });
}

void toggleGhostOfNotes (NoteStore& store, const std::set<int>& ids)
{
    NoteStore::Transaction edit (store);
    // One ghosted id is enough to unghost the whole set; ids that are not found count as not
    // ghosted.
    bool ghosted = false;
    for (const auto id : ids)
        if (const auto* n = edit.findNote (id); n != nullptr && n->ghosted)
            ghosted = true;
    for (const auto id : ids)
        edit.setGhosted (id, ! ghosted);
}

void ghostNotes (NoteStore& store, const std::set<int>& ids)
{
    NoteStore::Transaction edit (store);
    for (const auto id : ids)
        edit.setGhosted (id, true);
}

void unghostAllNotes (NoteStore& store)
{
    // Ids are collected from a copy of the notes before the transaction opens.
    std::set<int> ghosted;
    for (const auto& n : store.copyNotes())
        if (n.ghosted)
            ghosted.insert (n.id);
    NoteStore::Transaction edit (store);
    for (const auto id : ghosted)
        edit.setGhosted (id, false);
}
