/*
 * Moves each listed note's starting bend into its pitch within one store transaction, reporting
 * whether any changed.
 */
#include "pianoroll/commands/AlignNoteOn.h"

#include "engine/NoteStore.h"

bool alignNoteOn (NoteStore& store, const std::set<int>& ids)
{
    NoteStore::Transaction edit (store);
    bool changed = false;
    // changed comes second so that every id is still processed after a first change.
    for (const auto id : ids)
        changed = edit.absorbStartBend (id) || changed;
    return changed;
}
