#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/NoteData.h"

// Finds the few notes of the roll's copy that can lie under the pointer,
// without looking at the others: the hit tests run on every mouse move, and
// a sketch can hold ten thousand notes with long curves.
//
// Rebuilt whenever the copy is refreshed; the work waits for the first query
// after it, so refreshes that no pointer asks about cost nothing. It keeps
// each note's span in beats
// and its vertical reach in pitches (its row, its points, their handles and
// its LFOs' rendered points: a curve never leaves the hull of these), and
// files the notes by stretches of beats. Queries give more notes than can be
// hit, never fewer, in list order.
class RollNoteIndex
{
public:
    // With `bucketed` false every query gives every note: the plain walk the
    // index stands in for (tests compare the two). `notes` must stay as it is
    // until the next rebuild.
    void rebuild (const std::vector<NoteData>& notes, bool bucketed = true);

    // True when the index was built from exactly this list (same storage and
    // length); otherwise callers must not use it.
    bool holds (const std::vector<NoteData>& notes) const noexcept;

    // List positions, in list order, of the notes whose span meets
    // fromBeat .. toBeat and whose reach meets lowPitch .. highPitch.
    // Pitches here are the continuous scale of the rows: the row of note n
    // covers n - 1 .. n, and its centre n - 0.5 is where a curve value of 0
    // is drawn. The result lives until the next query.
    const std::vector<int>& notesNear (double fromBeat, double toBeat, double lowPitch, double highPitch) const;

    // Pitch bounds that keep every note: for queries by beats alone (painting).
    static constexpr double anyPitchLow = -1.0e300;
    static constexpr double anyPitchHigh = 1.0e300;

    // The list position of the first note with this id, or -1.
    int find (int id) const;

    // The latest end (start + length) of any note, 0 when there is none:
    // what the timeline's length follows. Measured once per rebuild.
    double lastNoteEnd() const noexcept;

private:
    struct Reach
    {
        double start;
        double end;
        double low;
        double high;
    };

    static Reach reachOf (const NoteData& note) noexcept;
    void build() const;
    bool meets (int position, double fromBeat, double toBeat, double lowPitch, double highPitch) const noexcept;
    void fileByBeats() const;
    int bucketOf (double beat) const noexcept;

    const std::vector<NoteData>* list = nullptr;
    const NoteData* listData = nullptr;
    std::size_t listSize = 0;
    bool indexed = false;

    // Built by the first query after a rebuild.
    mutable bool built = false;
    mutable std::vector<Reach> reaches;
    mutable std::vector<std::pair<int, int>> idToPosition; // sorted by id, then position
    mutable double origin = 0.0;
    mutable double bucketWidth = 1.0;
    mutable int numBuckets = 0;
    mutable std::vector<int> bucketOffsets;               // numBuckets + 1 offsets into bucketItems
    mutable std::vector<int> bucketItems;
    mutable std::vector<int> longNotes;                   // spans too long to file in every stretch

    mutable bool endMeasured = false;
    mutable double lastEnd = 0.0;

    mutable std::vector<int> found;
    mutable std::vector<std::uint32_t> seenMark;
    mutable std::uint32_t seenGeneration = 0;
};
