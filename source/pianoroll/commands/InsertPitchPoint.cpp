/*
 * Adds a pitch point through the caller's edit. End anchors are added only when the roll's copy
 * showed the note without points.
 */
#include "pianoroll/commands/InsertPitchPoint.h"

#include <algorithm>

#include "engine/NoteStore.h"

void insertPitchPoint (NoteStore::Transaction& edit, const std::vector<NoteData>& notes, int noteId, double t, double value)
{
    const auto it = std::find_if (notes.begin(), notes.end(), [noteId] (const NoteData& n) { return n.id == noteId; });
    // A note missing from the roll's copy also counts as straight.
    const bool wasStraight = it == notes.end() || it->pitchPoints.empty();

    edit.addPitchPoint (noteId, t, value);

    if (! wasStraight)
        return;
    if (t > 0.01)
        edit.addPitchPoint (noteId, 0.0, 0.0);
    if (t < 0.99)
        edit.addPitchPoint (noteId, 1.0, 0.0);
}
