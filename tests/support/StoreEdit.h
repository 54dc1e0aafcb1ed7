#pragma once

#include "engine/NoteStore.h"

// An edit of the store with no undo step, for a test's setting up and for
// the store's own operations tried one at a time. The lock is held until the
// end of the statement: nothing in the same statement may read the store.
inline NoteStore::Transaction storeEdit (NoteStore& store)
{
    return NoteStore::Transaction (store, NoteStore::UndoStep::none);
}
