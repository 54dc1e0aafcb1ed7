/*
 * Implements the filter's type names, its setters and the audio thread's per-block preparation.
 * The cutoff, resonance and rate setters store their value before raising coefficientsDirty with
 * release ordering. prepare() clears the flag with acquire, recomputes the coefficients when the
 * flag was set, then copies enable, type and drive into plain members for process().
 */
#include "instruments/SvfFilter.h"

#include <algorithm>
#include <cmath>

const char* getSvfFilterTypeName (int type) noexcept
{
    static const char* const names[] = { "LP 12", "LP 24", "HP 12", "BP 12", "Notch" };
    return (type >= 0 && type < 5) ? names[type] : "";
}

void SvfFilter::setSampleRate (double newRate) noexcept
{
    sampleRate.store (newRate, std::memory_order_relaxed);
    coefficientsDirty.store (true, std::memory_order_release);
}

void SvfFilter::setCutoff (double hz) noexcept
{
    // An unchanged value skips the recompute.
    if (cutoff.load (std::memory_order_relaxed) == hz)
        return;

    cutoff.store (hz, std::memory_order_relaxed);
    coefficientsDirty.store (true, std::memory_order_release);
}

void SvfFilter::setResonance (double amount) noexcept
{
    if (resonance.load (std::memory_order_relaxed) == amount)
        return;

    resonance.store (amount, std::memory_order_relaxed);
    coefficientsDirty.store (true, std::memory_order_release);
}

void SvfFilter::prepare() noexcept
{
    if (coefficientsDirty.exchange (false, std::memory_order_acquire))
        computeCoefficients();

    enabledNow = enabled.load (std::memory_order_relaxed);
    typeNow = filterType.load (std::memory_order_relaxed);

    const double d = drive.load (std::memory_order_relaxed);
    // driveNorm makes an input of 1 still give 1 after tanh. For example, drive 0.5 gives a gain
    // of 3 and a norm of tanh(3), about 0.995.
    driveOn = d > 0.001;
    driveGain = 4.0 * d + 1.0;
    driveNorm = std::tanh (driveGain);
}

void SvfFilter::computeCoefficients() noexcept
{
    const double rate = sampleRate.load (std::memory_order_relaxed);
    // Cutoff stays below 0.49 of the rate so tan stays finite; at 44100 Hz it is capped at 21609
    // Hz.
    const double fc = std::min (cutoff.load (std::memory_order_relaxed), 0.49 * rate);
    g = std::tan (3.14159265358979323846 * fc / rate);
    // Resonance 0 gives damping k = 2, and resonance 1 gives k = 0.04, so k never reaches 0.
    k = 2.0 - 2.0 * 0.98 * resonance.load (std::memory_order_relaxed);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void SvfFilter::clearState() noexcept
{
    // Zeroes the integrator states of both channels and both stages.
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 2; ++s)
            ic1eq[c][s] = ic2eq[c][s] = 0.0;
}
