#pragma once

#include <cstddef>
#include <vector>

#include "engine/NoteData.h"

// The notes of one note list ordered by start, so that the notes meeting a
// span of beats are found without walking the whole list. Built when the
// roll's copy of the notes is refreshed; holds positions into that copy, so
// it must be rebuilt with it.
class NoteTimeIndex
{
public:
    void rebuild (const std::vector<NoteData>& notes);

    // Positions in the list, ascending (store order), of the notes whose span
    // start .. start + length meets firstBeat .. lastBeat (ends included).
    void findNotesMeeting (double firstBeat, double lastBeat, std::vector<int>& positions) const;

    std::size_t size() const noexcept { return entries.size(); }

private:
    struct Entry
    {
        double start;
        double end;
        int position;
    };

    std::vector<Entry> entries;               // by start
    std::vector<double> furthestEnd;          // the largest end of entries 0 .. i
};
