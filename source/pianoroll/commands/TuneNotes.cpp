/*
 * Adds a tuning offset, in semitones, to each listed note's pitch curve inside one store
 * transaction. The offset is the table's cents for the note's interval above the root.
 */
#include "pianoroll/commands/TuneNotes.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "generators/JustIntonation.h"

void tuneNotes (NoteStore& store, const std::set<int>& ids, int root, int table)
{
    NoteStore::Transaction edit (store);
    for (const auto id : ids)
    {
        const auto* note = edit.findNote (id);
        if (note == nullptr)
            continue;
        // tuningCents gives cents; dividing by 100 turns them into the semitone units of the pitch
        // points, so -14 cents becomes -0.14.
        const double offset = tuningCents (intervalAboveRoot (note->noteNumber, root), table) / 100.0;
        // An offset under a ten-thousandth of a semitone counts as none, and the note is not
        // edited.
        if (std::abs (offset) < 0.0001)
            continue;
        // The note is replaced by each edit: work from a copy of its curve.
        const auto points = note->pitchPoints;
        if (points.empty())
        {
            // A flat curve from t 0 to t 1 carries the offset across the whole note.
            edit.addPitchPoint (id, 0.0, offset);
            edit.addPitchPoint (id, 1.0, offset);
            continue;
        }
        // Each point is moved by index, keeping its time.
        for (size_t i = 0; i < points.size(); ++i)
            edit.movePitchPoint (id, (int) i, points[i].t, points[i].v + offset);
    }
}
