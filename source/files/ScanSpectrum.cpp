/*
 * Measures, for each analysis frame, the level of each MIDI note's frequency using a radix-2 FFT,
 * doing two real frames at once as one complex frame. The constructor precomputes the note-to-bin
 * map, a Hann window, the twiddle factors for each stage and the bit-reversal order. analysePair
 * windows the frames into the member re and im buffers in bit-reversed order, transform runs the
 * butterflies in place, and the levels are read from each bin and its mirror. Because the buffers
 * are members, one object analyses one pair at a time.
 */
#include "files/ScanSpectrum.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int halfLength = ScanSpectrum::frameLength / 2;

} // namespace

ScanSpectrum::ScanSpectrum (double sampleRate)
    : window ((size_t) frameLength), bitReversed ((size_t) frameLength), re ((size_t) frameLength),
      im ((size_t) frameLength)
{
    bins.fill (-1);
    for (int n = lowestNote; n <= highestNote; ++n)
    {
        // Equal temperament from 440 Hz at note 69, so note 57 gives 220 Hz; the bin is then
        // rounded to the nearest.
        const double frequency = 440.0 * std::pow (2.0, (n - 69) / 12.0);
        const int bin = (int) (frequency * frameLength / sampleRate + 0.5);
        // Bin 0 and bins from halfLength up stay -1 and are skipped, so the mirror index
        // frameLength - k is always a distinct, valid bin.
        if (bin >= 1 && bin <= halfLength - 1)
            bins[(size_t) n] = bin;
    }

    for (int i = 0; i < frameLength; ++i)
        window[(size_t) i] = (float) (0.5 * (1.0 - std::cos (2.0 * pi * i / (frameLength - 1))));
    // Each stage of size s stores s/2 factors right after the previous stage's, in the order
    // transform reads them.
    for (int size = 2; size <= frameLength; size <<= 1)
        for (int j = 0; j < size / 2; ++j)
        {
            twiddleRe.push_back ((float) std::cos (-2.0 * pi * j / size));
            twiddleIm.push_back ((float) std::sin (-2.0 * pi * j / size));
        }

    int bits = 0;
    // The bit reversal computed here presumes frameLength is a power of two.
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
    // The magnitude is scaled by the frame length and floored at 1e-10 so log10 never sees 0. For
    // example, -30 dB gives level 0.5, -60 dB and below give 0, and 0 dB and above give 1.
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
        const auto at = (size_t) bitReversed[(size_t) i];
        // Stored at the bit-reversed index so that transform's output comes out in natural bin
        // order.
        re[at] = a[i] * window[(size_t) i];
        // With no second frame the imaginary input is zero, and the formulas below then yield A
        // alone.
        im[at] = b != nullptr ? b[i] * window[(size_t) i] : 0.0f;
    }
    transform();

    // The transform of two real frames packed as one complex frame:
    // A[k] = (Z[k] + conj Z[N-k]) / 2, B[k] = (Z[k] - conj Z[N-k]) / 2i.
    for (int n = lowestNote; n <= highestNote; ++n)
    {
        const int k = bins[(size_t) n];
        if (k < 0)
            continue;
        const double zr = re[(size_t) k], zi = im[(size_t) k];
        // mi is negated because it is the imaginary part of conj Z[N-k].
        const double mr = re[(size_t) (frameLength - k)], mi = -(double) im[(size_t) (frameLength - k)];
        rowA.level[(size_t) n] = levelOf (std::hypot (zr + mr, zi + mi) * 0.5);
        if (rowB != nullptr)
            rowB->level[(size_t) n] = levelOf (std::hypot (zr - mr, zi - mi) * 0.5);
    }
}

// In-place radix-2 transform of the bit-reversed buffer.
void ScanSpectrum::transform()
{
    float* const r = re.data();
    float* const m = im.data();
    size_t stageTwiddles = 0;
    for (int size = 2; size <= frameLength; size <<= 1)
    {
        const int half = size >> 1;
        const float* wr = twiddleRe.data() + stageTwiddles;
        const float* wi = twiddleIm.data() + stageTwiddles;
        for (int start = 0; start < frameLength; start += size)
        {
            float* er = r + start;
            float* ei = m + start;
            float* orr = r + start + half;
            float* oi = m + start + half;
            for (int j = 0; j < half; ++j)
            {
                // The odd element is multiplied by the twiddle, then even + t and even - t replace
                // the pair in place.
                const float tr = wr[j] * orr[j] - wi[j] * oi[j];
                const float ti = wr[j] * oi[j] + wi[j] * orr[j];
                orr[j] = er[j] - tr;
                oi[j] = ei[j] - ti;
                er[j] += tr;
                ei[j] += ti;
            }
        }
        stageTwiddles += (size_t) half;
    }
}
