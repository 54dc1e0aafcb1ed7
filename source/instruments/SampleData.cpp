/*
 * Snaps a frame to the closest sign change of channel 0, scanning up to 256 frames either side.
 */
#include "instruments/SampleData.h"

#include <algorithm>
#include <cstdlib>

int SampleData::nearestZeroCrossing (int index) const noexcept
{
    if (length < 2 || samples.getNumChannels() < 1)
        return index;

    // Starting at 1 keeps x[i - 1] inside the buffer.
    const int lo = std::max (index - 256, 1);
    const int hi = std::min (index + 256, length - 1);
    if (lo >= hi)
        return index;

    const float* x = samples.getReadPointer (0);
    constexpr float threshold = 0.000001f;
    int best = index;
    int bestDistance = 257;

    for (int i = lo; i < hi; ++i)
    {
        const float p = x[i - 1];
        const float c = x[i];
        // Values within the threshold of zero count as neither sign.
        const bool crossing = (p > threshold && c < -threshold) || (p < -threshold && c > threshold);
        // The strict less-than keeps the earlier of two equally near crossings: for index 100,
        // crossings at 98 and 102 give 98.
        if (crossing && std::abs (i - index) < bestDistance)
        {
            best = i;
            bestDistance = std::abs (i - index);
        }
    }

    return best;
}
