/*
 * Retunes single pitch points in one store transaction: each point is rounded to its nearest
 * semitone and given the table's offset for that pitch's interval above the root.
 */
#include "pianoroll/commands/TunePoints.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "generators/JustIntonation.h"

void tunePoints (NoteStore& store, const std::set<PointRef>& points, int root, int table)
{
    NoteStore::Transaction edit (store);
    for (const auto& ref : points)
    {
        const auto* note = edit.findNote (ref.noteId);
        // A ref to a missing note, or an index outside its curve, is skipped.
        if (note == nullptr || ref.index < 0 || ref.index >= (int) note->pitchPoints.size())
            continue;
        const auto point = note->pitchPoints[(size_t) ref.index];
        // Absolute pitch of the point, rounded: note 60 with v 0.6 gives 61.
        const int nearest = (int) std::round (note->noteNumber + point.v);
        const double cents = tuningCents (intervalAboveRoot (nearest, root), table);
        // Stored back relative to the note: 61 - 60 plus cents / 100, with the time unchanged.
        edit.movePitchPoint (ref.noteId, ref.index, point.t, nearest - note->noteNumber + cents / 100.0);
    }
}
