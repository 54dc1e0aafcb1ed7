#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/NoteSpan.h"

// Finds the notes of one note list by id, and the notes that start in or
// span a stretch of beats, without touching the (large) note records.
// Built once per new list; room is reserved up front so that rebuilding
// allocates nothing. A list larger than the reserved room is left
// unindexed and searched linearly instead: slower, same answers.
//
// The queries share one scratch buffer, so a built index answers one thread
// at a time (a snapshot's index belongs to the audio thread once taken).
class NoteIndex
{
public:
    // Allocates; not for the audio thread.
    void reserve (int maxNotes);
    int getCapacity() const noexcept { return capacity; }

    // Indexes `notes`, which must outlive every later call until the next
    // rebuild. Allocates nothing.
    void rebuild (NoteSpan notes) noexcept;

    // True when rebuild() last saw exactly this list (same storage and size).
    bool holds (NoteSpan notes) const noexcept;

    // The list position of the first note with `id`, or -1.
    int find (int id) const noexcept;

    // Calls fn (position) for every note with from <= startBeat < to, in
    // list order. Indexed, this looks at the notes of one or two short
    // stretches of beats, not at the whole list.
    template <typename Fn>
    void forEachStartingIn (double from, double to, Fn&& fn) const
    {
        if (! indexed)
        {
            for (int i = 0; i < size; ++i)
                if (const double s = startOf (i); from <= s && s < to)
                    fn (i);
            return;
        }

        const int hits = collectStartsIn (from, to);
        for (int k = 0; k < hits; ++k)
            fn (scratch[static_cast<std::size_t> (k)]);
    }

    // Calls fn (position) for every note with startBeat <= beat <
    // startBeat + lengthBeats, in list order.
    template <typename Fn>
    void forEachSpanning (double beat, Fn&& fn) const
    {
        for (int i = 0; i < size; ++i)
        {
            const double s = indexed ? starts[static_cast<std::size_t> (i)] : startOf (i);
            const double e = indexed ? ends[static_cast<std::size_t> (i)] : endOf (i);
            if (s <= beat && beat < e)
                fn (i);
        }
    }

private:
    struct Entry
    {
        int id;
        int position; // -1: empty
    };

    NoteSpan list;
    int size = 0;
    int capacity = 0;
    bool indexed = false;

    std::vector<double> starts;
    std::vector<double> ends;
    std::vector<int> byStart;    // positions, grouped by stretch of start beats
    std::vector<int> bucketEnds; // end of each stretch in byStart
    int numBuckets = 1;
    int bucketed = 0;
    double firstStart = 0.0;
    double bucketScale = 0.0; // stretches per beat
    mutable std::vector<int> scratch; // hits of one query, in list order
    std::vector<Entry> table;
    std::vector<int> usedEntries; // table slots filled by the last rebuild
    int usedCount = 0;
    std::uint32_t mask = 0;
    int shift = 32;

    double startOf (int i) const noexcept;
    double endOf (int i) const noexcept;
    std::uint32_t home (int id) const noexcept;
    int findLinearly (int id) const noexcept;
    void clearTable() noexcept;
    void sortByStart() noexcept;
    int bucketOf (double start) const noexcept;
    int collectStartsIn (double from, double to) const noexcept;
};
