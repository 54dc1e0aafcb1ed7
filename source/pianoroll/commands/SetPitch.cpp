/*
 * Parses and applies a typed pitch. parseSetPitchTarget turns text into an absolute pitch. The two
 * setters turn that pitch into point offsets from each note's number, clamped to the bend range,
 * inside one transaction.
 */
#include "pianoroll/commands/SetPitch.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/model/PitchText.h"

namespace
{
// Offset from the note's number to the target, limited to the bend range: target 64.5 on note 60
// with range 2 gives 2, not 4.5.
double offsetFor (double target, int noteNumber, double bendRange) noexcept
{
    return std::clamp (target - noteNumber, -bendRange, bendRange);
}
} // namespace

std::optional<double> parseSetPitchTarget (const juce::String& text)
{
    const auto pitch = parsePitchText (text.trim());
    // Rejects non-finite results as well as pitches outside 0..127.
    if (! std::isfinite (pitch) || pitch < 0.0 || pitch > 127.0)
        return std::nullopt;
    return pitch;
}

void setPitchOfNotes (NoteStore& store, const std::set<int>& ids, double target, double bendRange)
{
    NoteStore::Transaction edit (store);
    for (const auto id : ids)
    {
        const auto* n = edit.findNote (id);
        if (n == nullptr)
            continue;
        if (n->pitchPoints.empty())
        {
            // Without points the note itself moves and keeps its start: 61.6 becomes note 62.
            edit.moveNote (id, std::clamp ((int) std::round (target), 0, 127), n->startBeat);
            continue;
        }
        // Read once, so every point of the note is offset against the same number.
        const auto noteNumber = n->noteNumber;
        const auto count = (int) n->pitchPoints.size();
        for (int i = 0; i < count; ++i)
        {
            // movePitchPoint keeps the time between its neighbours.
            const auto t = edit.findNote (id)->pitchPoints[(size_t) i].t;
            edit.movePitchPoint (id, i, t, offsetFor (target, noteNumber, bendRange));
        }
    }
}

void setPitchOfPoints (NoteStore& store, const std::set<PointRef>& points, double target, double bendRange)
{
    NoteStore::Transaction edit (store);
    for (const auto& p : points)
    {
        const auto* n = edit.findNote (p.noteId);
        if (n == nullptr || p.index < 0 || p.index >= (int) n->pitchPoints.size())
            continue;
        // Each point keeps its current time; only its offset changes.
        edit.movePitchPoint (p.noteId, p.index, n->pitchPoints[(size_t) p.index].t,
                             offsetFor (target, n->noteNumber, bendRange));
    }
}
