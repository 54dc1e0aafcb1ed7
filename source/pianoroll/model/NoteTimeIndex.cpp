/*
 * Sorts the notes by start and keeps a running maximum of their ends, so a span query can
 * binary-search for the first entry that could still reach the span and stop at the first entry
 * starting after it. Any change to the note list needs a rebuild before the next findNotesMeeting.
 */
#include "pianoroll/model/NoteTimeIndex.h"

#include <algorithm>

void NoteTimeIndex::rebuild (const std::vector<NoteData>& notes)
{
    entries.clear();
    entries.reserve (notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
        entries.push_back ({ notes[i].startBeat, notes[i].startBeat + notes[i].lengthBeats, (int) i });

    // Notes with equal starts come out in no fixed order; the query's final sort gives store order
    // anyway.
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.start < b.start; });

    furthestEnd.resize (entries.size());
    // Lies below any real end, so the first entry always sets the maximum.
    double furthest = -1.0e300;
    for (size_t i = 0; i < entries.size(); ++i)
        furthestEnd[i] = furthest = std::max (furthest, entries[i].end);
}

void NoteTimeIndex::findNotesMeeting (double firstBeat, double lastBeat, std::vector<int>& positions) const
{
    positions.clear();
    // furthestEnd never falls, so every entry before the first one reaching
    // firstBeat ends before the span.
    const auto from = (size_t) (std::lower_bound (furthestEnd.begin(), furthestEnd.end(), firstBeat) - furthestEnd.begin());
    // Example: ends 4, 2, 9 give furthestEnd 4, 4, 9, so firstBeat 5 starts the walk at entry 2.
    // Entries after that can still end before the span, hence the end test.
    for (auto i = from; i < entries.size() && entries[i].start <= lastBeat; ++i)
        if (entries[i].end >= firstBeat)
            positions.push_back (entries[i].position);

    std::sort (positions.begin(), positions.end());
}
