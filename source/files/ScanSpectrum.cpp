#include "files/ScanSpectrum.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int halfLength = ScanSpectrum::frameLength / 2;
} // namespace

ScanSpectrum::ScanSpectrum (double sampleRate)
    : window ((size_t) frameLength), twiddles ((size_t) halfLength), bitReversed ((size_t) frameLength),
      buffer ((size_t) frameLength)
{
    bins.fill (-1);
    for (int n = lowestNote; n <= highestNote; ++n)
    {
        const double frequency = 440.0 * std::pow (2.0, (n - 69) / 12.0);
        const int bin = (int) (frequency * frameLength / sampleRate + 0.5);
        if (bin >= 1 && bin <= halfLength - 1)
            bins[(size_t) n] = bin;
    }

    for (int i = 0; i < frameLength; ++i)
        window[(size_t) i] = (float) (0.5 * (1.0 - std::cos (2.0 * pi * i / (frameLength - 1))));
    for (int i = 0; i < halfLength; ++i)
        twiddles[(size_t) i] = std::polar (1.0, -2.0 * pi * i / frameLength);

    int bits = 0;
    while ((1 << bits) < frameLength)
        ++bits;
    for (int i = 0; i < frameLength; ++i)
    {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed[(size_t) i] = r;
    }
}

float ScanSpectrum::levelOf (double magnitude) noexcept
{
    const double db = 20.0 * std::log10 (std::max (1.0e-10, magnitude / frameLength));
    const double level = (db + 60.0) / 60.0;
    if (! (level > 0.0))
        return 0.0f;
    return (float) std::min (1.0, level);
}

void ScanSpectrum::analysePair (const float* a, const float* b, ScanRow& rowA, ScanRow* rowB)
{
    for (int i = 0; i < frameLength; ++i)
    {
        const double w = window[(size_t) i];
        buffer[(size_t) bitReversed[(size_t) i]] = { a[i] * w, b != nullptr ? b[i] * w : 0.0 };
    }
    transform();

    // The transform of two real frames packed as one complex frame:
    // A[k] = (Z[k] + conj Z[N-k]) / 2, B[k] = (Z[k] - conj Z[N-k]) / 2i.
    for (int n = lowestNote; n <= highestNote; ++n)
    {
        const int k = bins[(size_t) n];
        if (k < 0)
            continue;
        const auto z = buffer[(size_t) k];
        const auto mirror = std::conj (buffer[(size_t) (frameLength - k)]);
        rowA.level[(size_t) n] = levelOf (std::abs (z + mirror) * 0.5);
        if (rowB != nullptr)
            rowB->level[(size_t) n] = levelOf (std::abs (z - mirror) * 0.5);
    }
}

// In-place radix-2 transform of the bit-reversed buffer.
void ScanSpectrum::transform()
{
    for (int size = 2; size <= frameLength; size <<= 1)
    {
        const int half = size >> 1;
        const int step = frameLength / size;
        for (int start = 0; start < frameLength; start += size)
            for (int j = 0; j < half; ++j)
            {
                auto& even = buffer[(size_t) (start + j)];
                auto& odd = buffer[(size_t) (start + j + half)];
                const auto t = twiddles[(size_t) (j * step)] * odd;
                odd = even - t;
                even += t;
            }
    }
}
