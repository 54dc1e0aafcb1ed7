/*
 * Lane point edits read the note from the store, change a copy of its lane, and write the whole
 * lane back through a one-off transaction.
 */
#include "pianoroll/commands/LanePointEdits.h"

#include "engine/NoteStore.h"

bool deleteLanePoints (NoteStore& store, int noteId, Lane lane, const std::set<int>& indices)
{
    const auto* note = store.findNote (noteId);
    if (note == nullptr || laneOf (*note, lane).size() <= 2)
        return false;
    auto points = laneOf (*note, lane);
    // Goes from the highest index down, so each erase leaves lower indices in place. Out-of-range
    // indices are skipped, and erasing stops once two points remain.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        if (*it >= 0 && *it < (int) points.size() && points.size() > 2)
            points.erase (points.begin() + *it);
    NoteStore::Transaction (store).setLanePoints (lane, noteId, points);
    return true;
}

void setLanePointValues (NoteStore& store, int noteId, Lane lane, const std::set<int>& indices, double value)
{
    const auto* note = store.findNote (noteId);
    if (note == nullptr)
        return;
    auto points = laneOf (*note, lane);
    for (const auto i : indices)
        if (i >= 0 && i < (int) points.size())
            points[(size_t) i].v = value;
    NoteStore::Transaction (store).setLanePoints (lane, noteId, points);
}
