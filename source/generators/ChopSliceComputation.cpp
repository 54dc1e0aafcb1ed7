/*
 * Places slice boundaries within a note, as 0 to 1 fractions, from a speed curve over it.
 * CumulativeSpeed sums the curve at 256 midpoints so that a share of the running sum maps back to
 * a place. computeCurveSlices uses this to space a slice count, so slices come shorter where the
 * speed is higher. In rhythm mode, computeRhythmSlices tiles a rhythm pattern along the summed
 * speed and maps each step's start and end to a place. computeCurveSlices then turns those ranges
 * into a boundary list.
 */
#include "generators/ChopSliceComputation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "generators/GeneratorCurves.h"

namespace
{
constexpr int speedSteps = 256;
constexpr int maxVisitedSteps = 500;
constexpr double minTotal = 0.001;
constexpr double minRange = 0.001;

// The running sum of the speed over the note, so that a share of the sum can
// be turned back into a place in the note.
class CumulativeSpeed
{
public:
    CumulativeSpeed (const std::vector<PitchPoint>& speed, double lowest, double scale)
    {
        sums[0] = 0.0;
        for (int i = 0; i < speedSteps; ++i)
        {
            // Each sample is clamped to between lowest and 4 before scaling. Since lowest and
            // scale are both positive, the sum rises at every step and placeOf's search is
            // monotonic.
            const double s = std::clamp (evaluateCurve (speed, (i + 0.5) / speedSteps), lowest, 4.0) * scale;
            sums[(size_t) i + 1] = sums[(size_t) i] + s / speedSteps;
        }
    }

    double total() const noexcept { return sums[speedSteps]; }

    double placeOf (double y) const noexcept
    {
        for (int k = 0; k < speedSteps; ++k)
        {
            const double a = sums[(size_t) k];
            const double b = sums[(size_t) k + 1];
            // The first step whose sum reaches y is interpolated linearly, and the tiny term keeps
            // the division finite. A y beyond the total gives 1.
            if (b >= y)
                return (k + (y - a) / (b - a + 1.0e-12)) / speedSteps;
        }
        return 1.0;
    }

private:
    std::array<double, speedSteps + 1> sums {};
};

bool isRhythmMode (const ChopSliceRequest& request) noexcept
{
    return request.mode > 0;
}
} // namespace

std::vector<double> computeCurveSlices (const ChopSliceRequest& request,
                                        const std::vector<RhythmPattern>& rhythms)
{
    if (isRhythmMode (request))
    {
        const auto ranges = computeRhythmSlices (request, rhythms);
        if (ranges.empty())
            return {};

        std::vector<double> bounds { 0.0 };
        for (const auto& range : ranges)
        {
            // Each range adds both its start and its end, so the gaps between ranges become slices
            // of their own.
            bounds.push_back (range.s);
            bounds.push_back (range.e);
        }
        if (bounds.back() < 1.0)
            bounds.push_back (1.0);
        return bounds;
    }

    // The negated test also turns away a NaN count.
    if (! (request.sliceCount >= 2.0))
        return {};
    const int n = static_cast<int> (std::min (request.sliceCount, 1.0e6));

    const CumulativeSpeed cum (request.speedCurve, 0.05, 1.0);
    const double total = cum.total();
    if (total < minTotal)
        return {};

    std::vector<double> bounds;
    bounds.reserve ((size_t) n + 1);
    // With a constant speed the boundaries fall at c / n. A speed twice as high over the first
    // half packs more of them into that half.
    for (int c = 0; c <= n; ++c)
        bounds.push_back (cum.placeOf (total * c / n));
    return bounds;
}

std::vector<ChopRange> computeRhythmSlices (const ChopSliceRequest& request,
                                            const std::vector<RhythmPattern>& rhythms)
{
    if (! isRhythmMode (request) || request.rhythmIndex < 0 || request.rhythmIndex >= (int) rhythms.size())
        return {};

    const auto& pattern = rhythms[(size_t) request.rhythmIndex];
    if (pattern.steps.empty() || ! (pattern.length >= 0.001))
        return {};

    // The rate scales the sum so that the total counts pattern repeats: constant speed 1 at rate 2
    // gives a total of 2, hence two tiles.
    const CumulativeSpeed cum (request.speedCurve, 0.01, std::max (request.rate, 0.1));
    const double total = cum.total();
    if (! (total >= minTotal))
        return {};

    const double len = pattern.length;
    const double tiles = std::ceil (total);
    int visited = 0;
    std::vector<ChopRange> ranges;

    // The cap stops new tiles only: a tile once begun is finished.
    for (int j = 0; j < tiles && visited < maxVisitedSteps; ++j)
    {
        for (const auto& step : pattern.steps)
        {
            const double a = step.start / len + j;
            // A step starting at or past the total ends this tile, and the tile's later steps are
            // skipped.
            if (a >= total)
                break;

            const double b = std::min (total, step.end / len + j);
            // In that example, a step from 0 to 0.5 of a one-beat pattern in the second tile spans
            // 1 to 1.5 of the sum, which gives places 0.5 to 0.75.
            const double start = std::clamp (cum.placeOf (a), 0.0, 1.0);
            const double end = std::clamp (cum.placeOf (b), 0.0, 1.0);
            // Ranges no wider than 0.001 are dropped, but they still count toward the cap.
            if (end > start + minRange)
                ranges.push_back ({ start, end });
            ++visited;
        }
    }
    return ranges;
}
