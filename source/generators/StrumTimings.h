#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NoteStore.h"
#include "engine/PitchPoint.h"

// The strum generator: delays the starts of chord notes one after the other,
// like a strummed guitar.

struct StrumTarget
{
    int id = -1;
    int noteNumber = 60;
    double start = 0.0;
    double length = 1.0;
};

struct StrumTiming
{
    int id = -1;
    double start = 0.0;
    double length = 1.0;
};

// The new start and length of each target (given in the roll's order).
// Direction 0 delays the lowest note least, 1 the highest, and 2 draws each
// delay from a generator seeded with `seed` (the same seed, the same
// delays). Otherwise note i of n waits amount x (curve at i / (n - 1) + 1),
// clamped to 0..1, or amount x i / (n - 1) without a curve. With keepEnd a
// note loses at its start what it waits, down to 1/32 beat. Fewer than two
// targets or an amount below 0.001 give nothing.
std::vector<StrumTiming> computeStrum (std::vector<StrumTarget> targets, double amount, int direction, bool keepEnd,
                                       const std::vector<PitchPoint>& curve, int seed);

// Strums the selected ones of `notes` within the caller's edit, which
// decides where the undo step goes.
void applyStrum (NoteStore::Transaction& edit, const std::vector<NoteData>& notes, const std::set<int>& selection, double amount,
                 int direction, bool keepEnd, const std::vector<PitchPoint>& curve, int seed);
