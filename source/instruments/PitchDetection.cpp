#include "instruments/PitchDetection.h"

#include <algorithm>
#include <cmath>
#include <vector>

int detectPitch (const float* x, int count, double sampleRate)
{
    if (x == nullptr || count <= 0 || sampleRate <= 0.0)
        return -1;

    const int minLag = std::max (2, (int) (sampleRate / 4000.0));
    const int n = std::min (count, 4096);
    const int maxLag = std::min ((int) (sampleRate / 30.0), n / 2);
    if (maxLag <= minLag)
        return -1;

    const int offset = std::max (0, std::min (count - n, count / 4));
    const float* w = x + offset;

    double energy = 0.0;
    for (int k = 0; k < n; ++k)
        energy += (double) w[k] * w[k];
    if (energy < 1.0e-10)
        return -1;

    // Normalised autocorrelation of every lag in range.
    std::vector<double> correlation ((size_t) maxLag, 0.0);
    double best = 0.0;
    for (int lag = minLag; lag < maxLag; ++lag)
    {
        double a = 0.0, b = 0.0, c = 0.0;
        for (int k = 0; k < n - lag; ++k)
        {
            const double later = w[k + lag];
            const double earlier = w[k];
            a += later * later;
            b += earlier * earlier;
            c += later * earlier;
        }

        const double d = std::sqrt (a * b);
        correlation[(size_t) lag] = d >= 1.0e-10 ? c / d : 0.0;
        best = std::max (best, correlation[(size_t) lag]);
    }

    if (best < 0.5)
        return -1;

    // A periodic sound correlates almost as well at every multiple of its
    // period, and a multiple may line up with the integer lags a little
    // better than the period itself: the overall maximum then names a note
    // octaves too low. The period is the first peak that comes close to the
    // best correlation.
    int bestLag = -1;
    for (int lag = minLag + 1; lag < maxLag - 1 && bestLag < 0; ++lag)
    {
        const double r = correlation[(size_t) lag];
        if (r >= 0.5 && r >= 0.9 * best && r >= correlation[(size_t) lag - 1] && r >= correlation[(size_t) lag + 1])
            bestLag = lag;
    }

    if (bestLag <= 0)
        return -1;

    const double note = 12.0 * std::log2 (sampleRate / bestLag / 440.0) + 69.0;
    return std::clamp ((int) std::round (note), 0, 127);
}
