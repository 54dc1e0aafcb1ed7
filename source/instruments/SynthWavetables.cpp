/*
 * Builds five single-cycle wavetables of tableSize samples from truncated Fourier series, then
 * scales every table but the sine to a peak of 1. The constructor fills all tables once. tableFor
 * then only hands out a pointer, falling back to the sine, and getSynthWaveformName maps the same
 * indices to names.
 */
#include "instruments/SynthWavetables.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int numHarmonics = 40;
constexpr double pulseWidth = 0.25;

// The alternating-sign series approximates x/π on (-π, π): a ramp from -1 to 1 that jumps back at
// x = π.
double sawEntry (double x)
{
    double sum = 0.0;
    for (int j = 1; j <= numHarmonics; ++j)
        sum += ((j % 2 == 1) ? 1.0 : -1.0) * std::sin (j * x) / j;
    return (2.0 / pi) * sum;
}

double triangleEntry (double x)
{
    double sum = 0.0;
    for (int j = 1; j < numHarmonics; j += 2)
        sum += ((j % 4 == 1) ? 1.0 : -1.0) * std::sin (j * x) / ((double) j * j);
    return (8.0 / (pi * pi)) * sum;
}

double squareEntry (double x)
{
    double sum = 0.0;
    for (int j = 1; j < numHarmonics; j += 2)
        sum += std::sin (j * x) / j;
    return (4.0 / pi) * sum;
}

// Uses the sample index rather than the phase. It is the cosine series of a pulse that is high for
// the first pulseWidth of the cycle, centred at pulseWidth/2, with no constant term.
double pulseEntry (int i)
{
    double sum = 0.0;
    for (int j = 1; j <= numHarmonics; ++j)
        sum += std::cos (2.0 * pi * j * ((double) i / SynthWavetables::tableSize - pulseWidth / 2.0))
               * std::sin (pi * j * pulseWidth) / j;
    return (2.0 / pi) * sum;
}

template <typename Table>
void normaliseToUnitPeak (Table& table)
{
    float peak = 0.0f;
    for (float v : table)
        peak = std::max (peak, std::abs (v));

    // An all-zero table is left unchanged rather than divided by zero.
    if (peak > 0.0f)
        for (auto& v : table)
            v /= peak;
}
} // namespace

const char* getSynthWaveformName (int waveform) noexcept
{
    static const char* const names[] = { "Sine", "Saw", "Triangle", "Square", "Pulse" };
    return (waveform >= 0 && waveform < 5) ? names[waveform] : "";
}

SynthWavetables::SynthWavetables()
{
    for (int i = 0; i < tableSize; ++i)
    {
        const double x = 2.0 * pi * i / tableSize;
        tables[0][(size_t) i] = (float) std::sin (x);
        tables[1][(size_t) i] = (float) sawEntry (x);
        tables[2][(size_t) i] = (float) triangleEntry (x);
        tables[3][(size_t) i] = (float) squareEntry (x);
        tables[4][(size_t) i] = (float) pulseEntry (i);
    }

    // The sine is already exact; the others overshoot (Gibbs) and are scaled back.
    for (int t = 1; t < numTables; ++t)
        normaliseToUnitPeak (tables[(size_t) t]);
}

const float* SynthWavetables::tableFor (int waveform) const noexcept
{
    // Example: 0, 7 or -1 all give table 0, the sine.
    if (waveform < 1 || waveform >= numTables)
        waveform = 0;
    return tables[(size_t) waveform].data();
}
