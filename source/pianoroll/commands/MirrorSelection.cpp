/*
 * Both flips share one template. It copies the store's notes with the selected ids, applies the
 * mirror to the whole group, and writes each note back with replaceNote in one transaction.
 */
#include "pianoroll/commands/MirrorSelection.h"

#include "engine/NoteMirror.h"
#include "engine/NoteStore.h"

namespace
{
template <typename Mirror>
bool mirrorSelection (NoteStore& store, const std::set<int>& ids, Mirror&& mirror)
{
    if (ids.empty())
        return false;
    std::vector<NoteData> group;
    for (auto& n : store.copyNotes())
        if (ids.count (n.id) > 0)
            group.push_back (std::move (n));
    // When every id is gone, this returns false before any transaction opens.
    if (group.empty())
        return false;

    mirror (group);
    NoteStore::Transaction edit (store);
    for (const auto& n : group)
        edit.replaceNote (n);
    return true;
}
} // namespace

bool reverseSelection (NoteStore& store, const std::set<int>& selectedNotes)
{
    return mirrorSelection (store, selectedNotes, reverseNotes);
}

bool invertSelection (NoteStore& store, const std::set<int>& selectedNotes)
{
    return mirrorSelection (store, selectedNotes, invertNotes);
}
