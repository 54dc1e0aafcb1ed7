#include "engine/NoteIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>


void NoteIndex::reserve (int maxNotes)
{
    maxNotes = std::max (0, maxNotes);
    if (maxNotes <= capacity)
        return;

    // Half-full at most, so probe chains stay short.
    std::size_t tableSize = 16;
    while (tableSize < static_cast<std::size_t> (maxNotes) * 2)
        tableSize *= 2;

    starts.assign (static_cast<std::size_t> (maxNotes), 0.0);
    ends.assign (static_cast<std::size_t> (maxNotes), 0.0);
    byStart.assign (static_cast<std::size_t> (maxNotes), 0);
    bucketEnds.assign (static_cast<std::size_t> (maxNotes) + 2, 0);
    scratch.assign (static_cast<std::size_t> (maxNotes), 0);
    table.assign (tableSize, { 0, -1 });
    usedEntries.assign (static_cast<std::size_t> (maxNotes), 0);
    usedCount = 0;
    mask = static_cast<std::uint32_t> (tableSize - 1);
    shift = 32;
    for (std::size_t n = tableSize; n > 1; n /= 2)
        --shift;
    capacity = maxNotes;

    // The old layout is gone; the next rebuild fills the new one.
    list = {};
    size = 0;
    indexed = false;
}

bool NoteIndex::holds (NoteSpan notes) const noexcept
{
    return list.sameAs (notes);
}

void NoteIndex::rebuild (NoteSpan notes) noexcept
{
    clearTable();
    list = notes;
    size = static_cast<int> (notes.size());
    indexed = capacity > 0 && size <= capacity;
    if (! indexed)
        return;

    for (int i = 0; i < size; ++i)
    {
        const auto& note = notes[static_cast<std::size_t> (i)];
        starts[static_cast<std::size_t> (i)] = note.startBeat;
        ends[static_cast<std::size_t> (i)] = note.startBeat + note.lengthBeats;

        std::uint32_t slot = home (note.id);
        while (table[slot].position >= 0 && table[slot].id != note.id)
            slot = (slot + 1) & mask;

        // A repeated id keeps its first position, as a front-to-back search
        // would find it.
        if (table[slot].position < 0)
        {
            table[slot] = { note.id, i };
            usedEntries[static_cast<std::size_t> (usedCount++)] = static_cast<int> (slot);
        }
    }

    sortByStart();
}

// Once per list: a counting sort of the notes into as many equal stretches
// of beats as there are notes, so that each block finds its starting notes
// by looking at one or two stretches. Linear in the list, stable (each
// stretch keeps list order) and allocation-free. A start that is not a
// finite number never plays and goes into no stretch.
void NoteIndex::sortByStart() noexcept
{
    bucketed = 0;
    firstStart = std::numeric_limits<double>::infinity();
    double lastStart = -firstStart;
    for (int i = 0; i < size; ++i)
        if (const double st = starts[static_cast<std::size_t> (i)]; std::isfinite (st))
        {
            firstStart = std::min (firstStart, st);
            lastStart = std::max (lastStart, st);
            ++bucketed;
        }

    numBuckets = std::max (1, bucketed);
    bucketScale = numBuckets / (lastStart - firstStart);
    if (! std::isfinite (bucketScale))
        numBuckets = 1;

    // Each note's stretch is kept in scratch between the two passes.
    std::fill (bucketEnds.begin(), bucketEnds.begin() + numBuckets + 1, 0);
    for (int i = 0; i < size; ++i)
    {
        const double st = starts[static_cast<std::size_t> (i)];
        const int k = std::isfinite (st) ? bucketOf (st) : -1;
        scratch[static_cast<std::size_t> (i)] = k;
        ++bucketEnds[static_cast<std::size_t> (k + 1)];
    }

    // The sums make bucketEnds[k] the first place of stretch k; filling
    // advances it to the stretch's end. Notes outside every stretch count
    // in bucketEnds[0] and are left out.
    bucketEnds[0] = 0;
    for (int k = 0; k < numBuckets; ++k)
        bucketEnds[static_cast<std::size_t> (k + 1)] += bucketEnds[static_cast<std::size_t> (k)];

    for (int i = 0; i < size; ++i)
        if (const int k = scratch[static_cast<std::size_t> (i)]; k >= 0)
            byStart[static_cast<std::size_t> (bucketEnds[static_cast<std::size_t> (k)]++)] = i;
}

int NoteIndex::bucketOf (double start) const noexcept
{
    if (numBuckets == 1)
        return 0;
    const double k = (start - firstStart) * bucketScale;
    return k <= 0.0 ? 0 : (k >= numBuckets - 1 ? numBuckets - 1 : static_cast<int> (k));
}

int NoteIndex::collectStartsIn (double from, double to) const noexcept
{
    if (bucketed == 0 || ! (from < to))
        return 0;

    const int firstBucket = bucketOf (from);
    const int lastBucket = bucketOf (to);
    const double* s = starts.data();

    // After the fill, bucket k spans [end of k - 1, end of k).
    int hits = 0;
    for (int k = firstBucket; k <= lastBucket; ++k)
    {
        const int begin = k == 0 ? 0 : bucketEnds[static_cast<std::size_t> (k - 1)];
        const int end = bucketEnds[static_cast<std::size_t> (k)];
        for (int j = begin; j < end; ++j)
            if (const int position = byStart[static_cast<std::size_t> (j)]; from <= s[position] && s[position] < to)
                scratch[static_cast<std::size_t> (hits++)] = position;
    }

    // Back to list order across stretches; the hits of one block are few.
    if (firstBucket != lastBucket)
        std::sort (scratch.begin(), scratch.begin() + hits);
    return hits;
}

int NoteIndex::find (int id) const noexcept
{
    if (! indexed)
        return findLinearly (id);

    for (std::uint32_t slot = home (id);; slot = (slot + 1) & mask)
    {
        const Entry& e = table[slot];
        if (e.position < 0)
            return -1;
        if (e.id == id)
            return e.position;
    }
}

double NoteIndex::startOf (int i) const noexcept
{
    return list[static_cast<std::size_t> (i)].startBeat;
}

double NoteIndex::endOf (int i) const noexcept
{
    const auto& note = list[static_cast<std::size_t> (i)];
    return note.startBeat + note.lengthBeats;
}

std::uint32_t NoteIndex::home (int id) const noexcept
{
    // Fibonacci hashing: the top bits of the product spread consecutive ids
    // (the common case) evenly over the table.
    return (static_cast<std::uint32_t> (id) * 2654435769u) >> shift;
}

int NoteIndex::findLinearly (int id) const noexcept
{
    for (int i = 0; i < size; ++i)
        if (list[static_cast<std::size_t> (i)].id == id)
            return i;
    return -1;
}

void NoteIndex::clearTable() noexcept
{
    for (int k = 0; k < usedCount; ++k)
        table[static_cast<std::size_t> (usedEntries[static_cast<std::size_t> (k)])].position = -1;
    usedCount = 0;
}
