#include "pianoroll/view/SoundingPitch.h"

#include <algorithm>
#include <utility>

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

void soundingPitchOffsetsAt (const std::vector<NoteData>& notes, const std::vector<int>& candidates,
                             const std::vector<double>& beats, std::vector<double>& offsets)
{
    struct Candidate
    {
        double start, end;
        WheelLeadCandidate lead;
        int position;
    };
    std::vector<Candidate> byStart;
    byStart.reserve (candidates.size());
    for (const auto p : candidates)
    {
        const auto& note = notes[(size_t) p];
        if (! note.ghosted)
            byStart.push_back ({ note.startBeat, note.startBeat + note.lengthBeats, asCandidate (note), p });
    }
    std::sort (byStart.begin(), byStart.end(), [] (const Candidate& a, const Candidate& b) { return a.start < b.start; });

    // The beats in time order, each with its place; sorted by value, not
    // through the indices, so that the sort reads its keys in sequence.
    std::vector<std::pair<double, int>> order (beats.size());
    for (size_t i = 0; i < beats.size(); ++i)
        order[i] = { beats[i], (int) i };
    std::sort (order.begin(), order.end());

    // A heap of the candidates started so far, the wheel's lead on top
    // (equal leads: the first in the list). One that has ended is dropped
    // when it reaches the top: the beats only move on, so it never sounds
    // again.
    const auto leadsLess = [&byStart] (int a, int b)
    {
        const auto& x = byStart[(size_t) a];
        const auto& y = byStart[(size_t) b];
        if (leadsWheelOver (y.lead, x.lead))
            return true;
        return ! leadsWheelOver (x.lead, y.lead) && y.position < x.position;
    };
    std::vector<int> started;
    started.reserve (byStart.size());
    std::size_t next = 0;
    offsets.assign (beats.size(), 0.0);
    for (const auto& [beat, i] : order)
    {
        for (; next < byStart.size() && byStart[next].start <= beat; ++next)
        {
            started.push_back ((int) next);
            std::push_heap (started.begin(), started.end(), leadsLess);
        }
        while (! started.empty() && byStart[(size_t) started.front()].end <= beat)
        {
            std::pop_heap (started.begin(), started.end(), leadsLess);
            started.pop_back();
        }
        if (! started.empty())
            offsets[(size_t) i] = offsetOf (&notes[(size_t) byStart[(size_t) started.front()].position], beat);
    }
}
