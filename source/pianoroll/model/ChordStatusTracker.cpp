#include "pianoroll/model/ChordStatusTracker.h"

#include <algorithm>
#include <cmath>

#include "generators/ChordDetection.h"

namespace
{
int pitchClassOf (double pitch) noexcept
{
    const auto rounded = (long long) std::round (pitch);
    return (int) (((rounded % 12) + 12) % 12);
}

bool isPassed (double countBeat, bool strict, double beat) noexcept
{
    return strict ? beat > countBeat : beat >= countBeat;
}
} // namespace

juce::String ChordStatusTracker::describe (const std::vector<NoteData>& notes, const RollNoteIndex& index,
                                           std::uint64_t version, double beat)
{
    if (version != laidOutVersion)
    {
        layOut (notes);
        laidOutVersion = version;
    }
    advanceTo (beat);

    std::vector<NoteData> near;
    for (const auto i : index.notesNear (beat, beat, RollNoteIndex::anyPitchLow, RollNoteIndex::anyPitchHigh))
        near.push_back (notes[(size_t) i]);
    return describeChordAndKey (soundingPitchClasses (near, beat), histogram);
}

// The same counts the histogram of the detection makes: a plain note once
// from its start, a bent one once per point from where the point lies (and
// never before the note's start).
void ChordStatusTracker::layOut (const std::vector<NoteData>& notes)
{
    counts.clear();
    for (const auto& note : notes)
    {
        if (note.ghosted || note.startBeat + note.lengthBeats <= 0.0)
            continue;
        if (note.pitchPoints.empty())
        {
            counts.push_back ({ note.startBeat, true, pitchClassOf (note.noteNumber) });
            continue;
        }
        for (const auto& point : note.pitchPoints)
        {
            const auto at = note.startBeat + note.lengthBeats * point.t;
            const auto pitchClass = pitchClassOf (note.noteNumber + point.v);
            if (at > note.startBeat)
                counts.push_back ({ at, false, pitchClass });
            else
                counts.push_back ({ note.startBeat, true, pitchClass });
        }
    }
    // At one beat the counts made at it come before those made after it, so
    // the counts passed are always a prefix.
    std::sort (counts.begin(), counts.end(), [] (const Count& a, const Count& b)
    {
        return a.beat != b.beat ? a.beat < b.beat : (! a.strict && b.strict);
    });
    next = 0;
    histogram = {};
}

void ChordStatusTracker::advanceTo (double beat)
{
    if (beat < lastBeat)
    {
        next = 0;
        histogram = {};
    }
    lastBeat = beat;
    while (next < counts.size() && isPassed (counts[next].beat, counts[next].strict, beat))
        ++histogram[(size_t) counts[next++].pitchClass];
}
