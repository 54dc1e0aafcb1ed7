#include "pianoroll/model/GridSnap.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lines per beat; a value below 1 is a step of several beats.
double straightLinesPerBeat (float p) noexcept
{
    if (p > 400.0f) return 32.0;
    if (p > 200.0f) return 16.0;
    if (p > 100.0f) return 8.0;
    if (p > 40.0f) return 4.0;
    if (p >= 6.0f) return 1.0;
    return 0.25;
}

double tripletLinesPerBeat (float p) noexcept
{
    if (p > 180.0f) return 12.0;
    if (p > 90.0f) return 6.0;
    if (p > 40.0f) return 3.0;
    if (p >= 6.0f) return 1.0;
    return 0.25;
}
} // namespace

double snapBeatToGrid (double beat, float pixelsPerBeat, bool triplet) noexcept
{
    // Straight steps are powers of two, so multiplying by the step is exact;
    // thirds are not, so triplet lines divide by the count of lines per beat
    // instead (two thirds is exactly 2.0 / 3.0).
    if (triplet)
        return std::round (beat * tripletLinesPerBeat (pixelsPerBeat)) / tripletLinesPerBeat (pixelsPerBeat);

    const auto lines = straightLinesPerBeat (pixelsPerBeat);
    return std::round (beat * lines) * (1.0 / lines);
}

double snapBeatToGridNonNegative (double beat, float pixelsPerBeat, bool triplet) noexcept
{
    return std::max (0.0, snapBeatToGrid (beat, pixelsPerBeat, triplet));
}
