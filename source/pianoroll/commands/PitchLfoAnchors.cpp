/*
 * Gives a note's pitch curve enough points for an LFO span. The menu version always adds both flat
 * ends. The Tools version adds only what is missing, then picks the span from two selected points
 * of the note or from the whole curve.
 */
#include "pianoroll/commands/PitchLfoAnchors.h"

#include <algorithm>
#include <vector>

#include "engine/NoteStore.h"

void addPitchLfoEndAnchors (NoteStore& store, int noteId)
{
    NoteStore::Transaction edit (store);
    edit.addPitchPoint (noteId, 0.0, 0.0);
    edit.addPitchPoint (noteId, 1.0, 0.0);
}

std::pair<int, int> prepareToolsLfoSpan (NoteStore& store, int noteId, const std::set<PointRef>& selectedPoints)
{
    const auto* n = store.findNote (noteId);
    if (n == nullptr)
        return { -1, -1 };
    if (n->pitchPoints.size() < 2)
    {
        // The points are copied so that the choice below reads the curve as it was before the
        // transaction edits it.
        const auto points = n->pitchPoints;
        NoteStore::Transaction edit (store);
        if (points.empty())
        {
            edit.addPitchPoint (noteId, 0.0, 0.0);
            edit.addPitchPoint (noteId, 1.0, 0.0);
        }
        else
            edit.addPitchPoint (noteId, points.front().t > 0.01 ? 0.0 : 1.0, 0.0);
    }
    // Looked up again after the transaction's scope closes, so the count includes the added
    // points.
    n = store.findNote (noteId);
    const auto count = n == nullptr ? 0 : (int) n->pitchPoints.size();
    if (count < 2)
        return { -1, -1 };
    std::vector<int> picked;
    for (const auto& p : selectedPoints)
        if (p.noteId == noteId)
            picked.push_back (p.index);
    // Only exactly two selected points of this note narrow the span; any other count uses the
    // whole curve, 0..count-1.
    if (picked.size() == 2)
        return { std::min (picked[0], picked[1]), std::max (picked[0], picked[1]) };
    return { 0, count - 1 };
}
