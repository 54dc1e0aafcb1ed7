/*
 * Gives each note a box of beats and row pitches covering its row, points, handles and LFO bands,
 * and files the notes into equal stretches of beats, so a query visits only the stretches it spans
 * plus the notes too long to file. rebuild only records the list; the first notesNear or find then
 * builds the boxes, the sorted id table and the filing. Generation marks let a note filed in
 * several stretches be tested once per query.
 */
#include "pianoroll/model/RollNoteIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Caps the stretch count, which otherwise equals the note count.
constexpr int maxBuckets = 1 << 16;
// A note spanning more stretches than this is kept aside and tested on
// every query, so that a few very long notes cannot blow up the filing.
constexpr int maxBucketsPerNote = 64;
constexpr double infinity = std::numeric_limits<double>::infinity();

void widen (double value, double& low, double& high) noexcept
{
    low = std::min (low, value);
    high = std::max (high, value);
}

// The values a curve's segments are built from: each point and both its
// handle ends. A straight or Bezier segment stays within them.
void widenByCurve (const std::vector<PitchPoint>& points, double& low, double& high) noexcept
{
    for (const auto& p : points)
    {
        widen (p.v, low, high);
        widen (p.v + p.hiy, low, high);
        widen (p.v + p.hoy, low, high);
    }
}

// The times (fractions of the note) where anything of the curve is drawn.
void widenByTimes (const std::vector<PitchPoint>& points, double& first, double& last) noexcept
{
    for (const auto& p : points)
    {
        widen (p.t, first, last);
        widen (p.t + p.hix, first, last);
        widen (p.t + p.hox, first, last);
    }
}
} // namespace

// Example: note 60 at beat 4, 2 beats long, with one point at t 0.5, v 2, in handle hix -0.7 and
// no other handle offsets. first becomes -0.2, so beats run 3.6 .. 6 and pitches 59 .. 62.
RollNoteIndex::Reach RollNoteIndex::reachOf (const NoteData& note) noexcept
{
    // Curves start from an implicit 0 and the row itself takes clicks, so the
    // reach always holds the note's own row. An LFO's band reaches its depth
    // around the middle of its ends.
    double low = 0.0;
    double high = 0.0;
    double first = 0.0;
    double last = 1.0;
    widenByCurve (note.pitchPoints, low, high);
    widenByTimes (note.pitchPoints, first, last);
    for (const auto& lfo : note.pitchLfos)
    {
        widenByCurve (lfo.GP, low, high);
        widenByTimes (lfo.GP, first, last);
        widen (lfo.t0, first, last);
        widen (lfo.t1, first, last);
        const auto middle = (lfo.p0 + lfo.p1) / 2.0;
        widen (middle - std::abs (lfo.dp), low, high);
        widen (middle + std::abs (lfo.dp), low, high);
    }

    const auto a = note.startBeat + note.lengthBeats * first;
    const auto b = note.startBeat + note.lengthBeats * last;
    Reach reach { std::min (a, b), std::max (a, b),
                  (double) note.noteNumber - 1.0 + low, (double) note.noteNumber + high };

    // A non-finite bound opens the reach to all pitches or all beats, so the note meets every
    // query rather than none.
    if (! (std::isfinite (reach.low) && std::isfinite (reach.high)))
        reach.low = -infinity, reach.high = infinity;
    if (! (std::isfinite (reach.start) && std::isfinite (reach.end)))
        reach.start = -infinity, reach.end = infinity;
    return reach;
}

// Only records the list and marks the built data and the measured end stale; the storage address
// and size are kept for holds.
void RollNoteIndex::rebuild (const std::vector<NoteData>& notes, bool bucketed)
{
    list = &notes;
    listData = notes.data();
    listSize = notes.size();
    indexed = bucketed;
    built = false;
    endMeasured = false;
}

double RollNoteIndex::lastNoteEnd() const noexcept
{
    if (! endMeasured && list != nullptr)
    {
        lastEnd = 0.0;
        for (const auto& note : *list)
            lastEnd = std::max (lastEnd, note.startBeat + note.lengthBeats);
        endMeasured = true;
    }
    return lastEnd;
}

void RollNoteIndex::build() const
{
    built = true;
    const auto& notes = *list;
    reaches.clear();
    reaches.reserve (notes.size());
    idToPosition.clear();
    idToPosition.reserve (notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        reaches.push_back (reachOf (notes[i]));
        idToPosition.emplace_back (notes[i].id, (int) i);
    }
    // Pairs sort by id, then position, so among duplicate ids the lowest position comes first.
    std::sort (idToPosition.begin(), idToPosition.end());

    seenMark.assign (notes.size(), 0);
    seenGeneration = 0;
    found.reserve (notes.size());

    if (indexed)
        fileByBeats();
}

void RollNoteIndex::fileByBeats() const
{
    longNotes.clear();
    bucketItems.clear();

    double first = infinity;
    double last = -infinity;
    for (const auto& r : reaches)
    {
        if (std::isfinite (r.start))
        {
            first = std::min (first, r.start);
            last = std::max (last, r.end);
        }
    }

    // Example: 100 notes whose finite reaches run from beat 0 to 50 give 100 stretches of 0.5
    // beats; with no finite start there is one stretch at origin 0.
    numBuckets = first <= last ? std::clamp ((int) reaches.size(), 1, maxBuckets) : 1;
    origin = first <= last ? first : 0.0;
    // A zero span falls back to width 1, so bucketOf never divides by zero.
    bucketWidth = first < last ? (last - origin) / numBuckets : 1.0;

    // Two passes (count, then fill) give one flat array of positions per
    // stretch, in list order within each stretch.
    bucketOffsets.assign ((std::size_t) numBuckets + 1, 0);
    // Notes with an unbounded start, or spanning 64 or more stretches, are skipped here and go to
    // longNotes instead.
    auto forEachFiled = [this] (auto&& fn)
    {
        for (int i = 0; i < (int) reaches.size(); ++i)
        {
            const auto& r = reaches[(std::size_t) i];
            const int b0 = bucketOf (r.start);
            const int b1 = bucketOf (r.end);
            if (! std::isfinite (r.start) || b1 - b0 >= maxBucketsPerNote)
                continue;
            for (int b = b0; b <= b1; ++b)
                fn (b, i);
        }
    };

    // Counts land one slot ahead; the running sum turns them into each stretch's first offset,
    // with the total last.
    forEachFiled ([this] (int b, int) { ++bucketOffsets[(std::size_t) b + 1]; });
    for (int b = 0; b < numBuckets; ++b)
        bucketOffsets[(std::size_t) b + 1] += bucketOffsets[(std::size_t) b];

    bucketItems.resize ((std::size_t) bucketOffsets.back());
    // One write cursor per stretch; both passes must skip the same notes for the counts to fit.
    std::vector<int> fill (bucketOffsets.begin(), bucketOffsets.end() - 1);
    forEachFiled ([&] (int b, int i) { bucketItems[(std::size_t) fill[(std::size_t) b]++] = i; });

    for (int i = 0; i < (int) reaches.size(); ++i)
    {
        const auto& r = reaches[(std::size_t) i];
        if (! std::isfinite (r.start) || bucketOf (r.end) - bucketOf (r.start) >= maxBucketsPerNote)
            longNotes.push_back (i);
    }
}

int RollNoteIndex::bucketOf (double beat) const noexcept
{
    // Beats before the origin, and NaN (which fails b > 0), fall in stretch 0, and beats past the
    // end fall in the last, so out-of-range queries still reach the edge stretches. Origin 0,
    // width 0.5, beat 1.3: stretch 2.
    const auto b = std::floor ((beat - origin) / bucketWidth);
    if (! (b > 0.0))
        return 0;
    return b >= (double) numBuckets ? numBuckets - 1 : (int) b;
}

bool RollNoteIndex::holds (const std::vector<NoteData>& notes) const noexcept
{
    // Notices when the vector has reallocated or changed length since rebuild.
    return list != nullptr && notes.data() == listData && notes.size() == listSize;
}

bool RollNoteIndex::meets (int position, double fromBeat, double toBeat, double lowPitch, double highPitch) const noexcept
{
    const auto& r = reaches[(std::size_t) position];
    return r.start <= toBeat && fromBeat <= r.end && r.low <= highPitch && lowPitch <= r.high;
}

const std::vector<int>& RollNoteIndex::notesNear (double fromBeat, double toBeat, double lowPitch, double highPitch) const
{
    found.clear();

    if (! indexed)
    {
        for (int i = 0; i < (int) listSize; ++i)
            found.push_back (i);
        return found;
    }

    if (! built)
        build();
    // On wrap-around to 0 the marks are zeroed, so no stale mark equals a reused generation.
    if (++seenGeneration == 0)
    {
        std::fill (seenMark.begin(), seenMark.end(), 0u);
        seenGeneration = 1;
    }

    auto take = [&] (int position)
    {
        auto& mark = seenMark[(std::size_t) position];
        if (mark != seenGeneration && meets (position, fromBeat, toBeat, lowPitch, highPitch))
            found.push_back (position);
        // Marked even when the test fails, so a note filed in several stretches is tested once.
        mark = seenGeneration;
    };

    const int b0 = bucketOf (fromBeat);
    const int b1 = bucketOf (toBeat);
    for (int b = b0; b <= b1; ++b)
        for (int k = bucketOffsets[(std::size_t) b]; k < bucketOffsets[(std::size_t) b + 1]; ++k)
            take (bucketItems[(std::size_t) k]);
    for (const auto position : longNotes)
        take (position);

    // Stretches and long notes yield positions out of order; sorting restores list order.
    std::sort (found.begin(), found.end());
    return found;
}

int RollNoteIndex::find (int id) const
{
    if (! built)
        build();
    // Searching for (id, -1) lands on the lowest position holding that id.
    const auto it = std::lower_bound (idToPosition.begin(), idToPosition.end(), std::make_pair (id, -1));
    return it != idToPosition.end() && it->first == id ? it->second : -1;
}
