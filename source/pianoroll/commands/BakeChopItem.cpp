/*
 * Bakes a chopped note's slices into separate notes, then thins long pitch curves on them so that
 * each stays editable.
 */
#include "pianoroll/commands/BakeChopItem.h"

#include <algorithm>
#include <vector>

#include "pianoroll/model/RollSelection.h"

namespace
{
// Keeps the first and last points and eight in between at ninths of the index range; 13 points
// keep indices 0, 1, 2, 4, 5, 6, 8, 9, 10, 12.
std::vector<PitchPoint> thinToTen (const std::vector<PitchPoint>& points)
{
    const auto count = (int) points.size();
    std::vector<PitchPoint> kept { points.front() };
    for (int i = 1; i <= 8; ++i)
        kept.push_back (points[(size_t) std::clamp ((int) (i / 9.0 * (count - 1)), 1, count - 2)]);
    kept.push_back (points.back());
    // Stable sort by time so the kept points are in time order.
    std::stable_sort (kept.begin(), kept.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    return kept;
}
} // namespace

std::set<int> bakeChopThinned (NoteStore::Transaction& edit, int noteId)
{
    const auto newIds = edit.bakeChop (noteId);
    for (const auto id : newIds)
        if (const auto* n = edit.findNote (id); n != nullptr && n->pitchPoints.size() >= 13)
            edit.setPitchPoints (id, thinToTen (n->pitchPoints));
    return newIds;
}

void bakeChopItem (NoteStore& store, int noteId, RollSelection& selection)
{
    NoteStore::Transaction edit (store);
    const auto newIds = bakeChopThinned (edit, noteId);
    selection.selectedNotes = newIds;
    // The set is ordered, so the lowest new id becomes the focus.
    if (! newIds.empty())
        selection.focusNoteId = *newIds.begin();
}
