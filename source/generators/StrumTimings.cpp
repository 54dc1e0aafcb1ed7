/*
 * Computes and applies a strum. The selected notes are ordered by pitch, up or down, or kept in
 * the roll's order for a random strum, and each note gets a delay of up to amount beats.
 * computeStrum does the arithmetic on plain targets. applyStrum gathers the selected notes from
 * the roll and writes each new start and length through the transaction.
 */
#include "generators/StrumTimings.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/CurveEvaluation.h"
#include "engine/NoteStore.h"

namespace
{
// Floor for a note shortened under Maintain, so a large delay never leaves a zero or negative
// length.
constexpr double shortestKeptLength = 0.03125; // beats

// 53 random bits from two 32-bit draws, as a value in [0, 1).
double nextUnit (std::mt19937& generator)
{
    const std::uint64_t low = generator();
    const std::uint64_t high = generator();
    // high << 21 fills the top 32 of the 53 bits and low >> 11 fills the bottom 21, so the two
    // never overlap before scaling into [0, 1).
    return (double) ((high << 21) + (low >> 11)) * (1.0 / 9007199254740992.0);
}

double spreadAt (int index, int count, const std::vector<PitchPoint>& curve)
{
    // The first note gets 0 and the last gets 1; a curve's -1..1 values are shifted to 0..1.
    // Example: 5 notes, index 2, no curve: 0.5.
    const double f = (double) index / (double) (count - 1);
    if (curve.empty())
        return f;
    return std::clamp (evaluatePitchCurve (curve, f) + 1.0, 0.0, 1.0);
}
} // namespace

std::vector<StrumTiming> computeStrum (std::vector<StrumTarget> targets, double amount, int direction, bool keepEnd,
                                       const std::vector<PitchPoint>& curve, int seed)
{
    // A single note has nothing to spread over, and spreadAt needs a count above 1.
    if (! (amount >= 0.001) || targets.size() < 2)
        return {};

    // Notes of equal pitch keep the roll's order between them.
    if (direction == 0)
        std::stable_sort (targets.begin(), targets.end(), [] (const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
    else if (direction == 1)
        std::stable_sort (targets.begin(), targets.end(), [] (const auto& a, const auto& b) { return a.noteNumber > b.noteNumber; });

    // Seeding from the stored seed makes a random strum give the same delays again for the same
    // seed and notes.
    std::mt19937 generator ((std::mt19937::result_type) (std::uint32_t) seed);
    const int count = (int) targets.size();
    std::vector<StrumTiming> timings;
    timings.reserve (targets.size());
    for (int i = 0; i < count; ++i)
    {
        const auto& target = targets[(size_t) i];
        const double delay = amount * (direction == 2 ? nextUnit (generator) : spreadAt (i, count, curve));
        // Maintain keeps each end in place by shortening the note by its delay; Extend moves the
        // whole note later.
        const double length = keepEnd ? std::max (target.length - delay, shortestKeptLength) : target.length;
        timings.push_back ({ target.id, target.start + delay, length });
    }
    return timings;
}

void applyStrum (NoteStore::Transaction& edit, const std::vector<NoteData>& notes, const std::set<int>& selection, double amount,
                 int direction, bool keepEnd, const std::vector<PitchPoint>& curve, int seed)
{
    if (selection.empty())
        return;
    std::vector<StrumTarget> targets;
    for (const auto& note : notes)
        if (selection.count (note.id) > 0)
            targets.push_back ({ note.id, note.noteNumber, note.startBeat, note.lengthBeats });
    const auto timings = computeStrum (std::move (targets), amount, direction, keepEnd, curve, seed);
    // computeStrum returns nothing for a tiny amount or a single note, and then no note is
    // touched.
    if (timings.empty())
        return;
    for (const auto& timing : timings)
        edit.setStartAndLength (timing.id, timing.start, timing.length);
}
