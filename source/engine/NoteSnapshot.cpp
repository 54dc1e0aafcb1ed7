#include "engine/NoteSnapshot.h"

#include <algorithm>

#include "engine/ChopSlicing.h"

void NoteSnapshot::rebuild (const SharedNoteList& storeNotes, std::uint64_t newVersion)
{
    notes.assign (storeNotes.begin(), storeNotes.end());
    version = newVersion;
    endBeat = 0.0;
    storeOrder.clear();
    storeOrder.reserve (notes.size());
    for (const auto& note : notes)
    {
        storeOrder.push_back (note.get());
        endBeat = std::max (endBeat, note->startBeat + note->lengthBeats);
    }

    cutChoppedNotes();
    playedIndex.reserve (static_cast<int> (played.size()));
    playedIndex.rebuild (played);
}

// Slices are cut into their own list first and pointed at after, so that no
// pointer into that list outlives a reallocation.
void NoteSnapshot::cutChoppedNotes()
{
    const bool anyChopped = std::any_of (notes.begin(), notes.end(),
                                         [] (const SharedNote& n) { return n->hasChop; });
    slices.clear();
    played.clear();
    if (! anyChopped)
    {
        played.assign (storeOrder.begin(), storeOrder.end());
        return;
    }

    // Room for every slice up front: a chopped note has no more ranges than
    // slice boundaries and rhythm ranges together.
    size_t mostSlices = 0;
    for (const auto& note : notes)
        if (note->hasChop)
            mostSlices += std::min (note->chop.CSlice.size() + note->chop.CRG.size(), (size_t) maxChopRanges);
    slices.reserve (mostSlices);

    // Per note: -1 plays it whole, else the number of its slices (maybe 0).
    std::vector<int> sliceCounts;
    sliceCounts.reserve (notes.size());
    for (const auto& note : notes)
    {
        const auto ranges = note->hasChop ? chopRangesOf (*note) : std::vector<ChopRange>();
        if (ranges.empty())
        {
            sliceCounts.push_back (-1);
            continue;
        }

        const auto before = slices.size();
        appendPlayedSlices (*note, ranges, slices);
        sliceCounts.push_back (static_cast<int> (slices.size() - before));
    }

    played.reserve (storeOrder.size() + slices.size());
    size_t nextSlice = 0;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        if (sliceCounts[i] < 0)
            played.push_back (storeOrder[i]);

        for (int k = 0; k < sliceCounts[i]; ++k)
            played.push_back (&slices[nextSlice++]);
    }
}
