#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "pianoroll/model/RollNoteIndex.h"

// The chord at the playhead and the keys of the music so far, for the status
// line while the sketch plays, asked for on every editor tick.
//
// The key histogram counts every note begun before the playhead, which on a
// long sketch is too much to recount per tick. So each change of the notes
// lays their counts out once in time order, and the playhead moving forward
// only adds the counts it passes; a jump back (a loop, a new start) counts
// again from the start. The chord itself looks only at the notes the index
// finds at the playhead.
class ChordStatusTracker
{
public:
    // "Chord: ...  |  Key: ..." for `notes` at `beat`; `version` names the
    // notes' state, so a new one lays the counts out again. `index` must hold
    // `notes`.
    juce::String describe (const std::vector<NoteData>& notes, const RollNoteIndex& index, std::uint64_t version,
                           double beat);

private:
    // One count of a pitch class, made once the playhead is past `beat`
    // (strictly, when `strict`).
    struct Count
    {
        double beat;
        bool strict;
        int pitchClass;
    };

    void layOut (const std::vector<NoteData>& notes);
    void advanceTo (double beat);

    std::vector<Count> counts;
    std::uint64_t laidOutVersion = ~std::uint64_t {};
    std::size_t next = 0;
    double lastBeat = 0.0;
    std::array<int, 12> histogram {};
};
