#include "pianoroll/view/SoundingPitch.h"

#include <algorithm>

#include "engine/OutputMode.h"

namespace
{
WheelLeadCandidate asCandidate (const NoteData& note) noexcept
{
    return { ! note.pitchPoints.empty(), note.startBeat, note.id };
}

// Ghosted notes are not played, so they never take the wheel.
bool sounds (const NoteData& note, double beat) noexcept
{
    return ! note.ghosted && note.startBeat <= beat && beat < note.startBeat + note.lengthBeats;
}

void consider (const NoteData& note, double beat, const NoteData*& winner) noexcept
{
    if (sounds (note, beat) && (winner == nullptr || leadsWheelOver (asCandidate (note), asCandidate (*winner))))
        winner = &note;
}

double offsetOf (const NoteData* winner, double beat) noexcept
{
    if (winner == nullptr || winner->lengthBeats < 0.0001)
        return 0.0;
    return winner->pitchOffsetAt (std::clamp ((beat - winner->startBeat) / winner->lengthBeats, 0.0, 1.0));
}
} // namespace

double soundingPitchOffsetAt (const std::vector<NoteData>& notes, double beat)
{
    const NoteData* winner = nullptr;
    for (const auto& note : notes)
        consider (note, beat, winner);
    return offsetOf (winner, beat);
}

void sortByWheelLead (const std::vector<NoteData>& notes, std::vector<int>& positions)
{
    // Every note in view sorts the notes around it, so the sort runs on
    // compact keys instead of reaching into the notes at each comparison;
    // equal leads keep list order. The keys' storage is reused.
    struct Key
    {
        WheelLeadCandidate lead;
        int position;
    };
    thread_local std::vector<Key> keys;
    keys.clear();
    for (const auto p : positions)
        if (! notes[(size_t) p].ghosted)
            keys.push_back ({ asCandidate (notes[(size_t) p]), p });
    std::sort (keys.begin(), keys.end(), [] (const Key& a, const Key& b)
    {
        if (leadsWheelOver (a.lead, b.lead))
            return true;
        return ! leadsWheelOver (b.lead, a.lead) && a.position < b.position;
    });
    positions.clear();
    for (const auto& key : keys)
        positions.push_back (key.position);
}

double soundingPitchOffsetAt (const std::vector<NoteData>& notes, const std::vector<int>& byLead, double beat)
{
    for (const auto position : byLead)
        if (sounds (notes[(size_t) position], beat))
            return offsetOf (&notes[(size_t) position], beat);
    return 0.0;
}
