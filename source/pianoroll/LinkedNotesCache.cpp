/*
 * Keeps one registry snapshot and fetches a new one only when the processor's linked version
 * differs from it.
 */
#include "pianoroll/LinkedNotesCache.h"

#include "pianoroll/RollProcessor.h"

const LinkedNotesSnapshot& LinkedNotesCache::read (const RollProcessor& processor)
{
    if (isStale (processor))
        snapshot = processor.snapshotLinkedNotes();
    return snapshot;
}

bool LinkedNotesCache::isStale (const RollProcessor& processor) const
{
    return processor.linkedVersion() != snapshot.version;
}
