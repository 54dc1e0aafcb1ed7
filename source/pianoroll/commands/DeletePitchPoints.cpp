/*
 * Deletes a set of pitch points inside one transaction. It orders them so each note loses its
 * highest index first, and a note whose last point went is shortened.
 */
#include "pianoroll/commands/DeletePitchPoints.h"

#include <algorithm>
#include <vector>

#include "engine/NoteStore.h"

void deletePitchPoints (NoteStore& store, const std::set<PointRef>& points)
{
    std::vector<PointRef> order (points.begin(), points.end());
    // Within a note, descending index keeps every index still to go pointing at the same point
    // after each removal.
    std::sort (order.begin(), order.end(), [] (const auto& a, const auto& b)
               { return a.noteId != b.noteId ? a.noteId < b.noteId : a.index > b.index; });

    NoteStore::Transaction edit (store);
    for (const auto& p : order)
    {
        const auto* n = edit.findNote (p.noteId);
        if (n == nullptr || p.index < 0 || p.index >= (int) n->pitchPoints.size())
            continue;
        // Checked before the removal. For example, removing index 3 of four points leaves index 2
        // last; at t 0.8 on a 2-beat note, the note becomes 1.6 beats.
        const bool wasLast = p.index == (int) n->pitchPoints.size() - 1;
        edit.removePitchPoint (p.noteId, p.index);
        n = edit.findNote (p.noteId);
        if (wasLast && n != nullptr && ! n->pitchPoints.empty())
            edit.resizeNote (p.noteId, std::max (n->lengthBeats * n->pitchPoints.back().t, 0.125));
    }
}
