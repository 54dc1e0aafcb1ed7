/*
 * Turns a copy of the output ring into what the oscilloscope shows: a pitch, its smoothed readout,
 * the stretch of samples a frame draws and that stretch's level. After copyFrom every index is
 * counted from writeIndex 0, and every read goes through at(), so negative indices wrap into the
 * ring. Pitch runs through decimation, the normalised difference, the first dip and a parabolic
 * refinement; the window functions pick a start and length on the same indices.
 */
#include "editor/ScopeAnalysis.h"

#include <algorithm>
#include <cmath>

#include "engine/ScopeFeed.h"

// copyFrom asks the feed for exactly size samples into the array, so the array and the feed's ring
// must be the same length.
static_assert (ScopeSnapshot::size == ScopeFeed::ringSize);

void ScopeSnapshot::copyFrom (const ScopeFeed& feed) noexcept
{
    // The whole ring, oldest first: the next sample would go to index 0.
    feed.copyLatest (samples.data(), size);
    writeIndex = 0;
}

//==============================================================================
namespace
{
constexpr int decimation = 4;
constexpr double lowestDetected = 40.0;
constexpr int maxDecimatedPoints = 2048;
constexpr float threshold = 0.15f;

void fillDecimated (const ScopeSnapshot& s, int points, std::vector<float>& out)
{
    // Starts points * 4 samples before the write index, so the last block ends on the newest
    // sample; each point is the mean of four neighbours.
    const int first = s.writeIndex - points * decimation;
    for (int i = 0; i < points; ++i)
    {
        const int at = first + i * decimation;
        out[(size_t) i] = (s.at (at) + s.at (at + 1) + s.at (at + 2) + s.at (at + 3)) * 0.25f;
    }
}

// c(tau) = tau * d(tau) / (d(1) + .. + d(tau)), c(0) = 1.
void fillNormalisedDifference (const std::vector<float>& x, int lags, std::vector<float>& c)
{
    c[0] = 1.0f;
    double runningSum = 0.0;
    for (int tau = 1; tau < lags; ++tau)
    {
        double d = 0.0;
        for (int j = 0; j < lags; ++j)
        {
            const double delta = (double) x[(size_t) j] - (double) x[(size_t) (j + tau)];
            d += delta * delta;
        }
        runningSum += d;
        // Silence keeps runningSum at 0 and c at 1, so no lag falls under the threshold and detect
        // reports 0.
        c[(size_t) tau] = runningSum > 0.0 ? (float) (tau * d / runningSum) : 1.0f;
    }
}

// The first dip under the threshold, followed down to its bottom; -1 when none.
int findDip (const std::vector<float>& c, int lags)
{
    for (int tau = 2; tau < lags; ++tau)
    {
        if (c[(size_t) tau] >= threshold)
            continue;
        while (tau + 1 < lags && c[(size_t) (tau + 1)] < c[(size_t) tau])
            ++tau;
        return tau;
    }
    return -1;
}

double refineByParabola (const std::vector<float>& c, int tau, int lags)
{
    if (tau >= lags - 1)
        return tau;
    const double a = c[(size_t) (tau - 1)], b = c[(size_t) tau], e = c[(size_t) (tau + 1)];
    const double k = 2.0 * (2.0 * b - e - a);
    // Vertex of the parabola through (-1, a), (0, b), (1, e); a flat triple keeps the whole lag.
    return std::abs (k) > 1e-9 ? tau + (e - a) / k : tau;
}
} // namespace

float ScopePitchDetector::detect (const ScopeSnapshot& snapshot, double sampleRate)
{
    if (! (sampleRate > 0.0))
        return 0.0f;

    // At 48 kHz maxLag is 300, points 600, lags 300; at 192 kHz the 2400 points are capped to
    // 2048, giving 1024 lags, so the lowest reachable pitch rises to about 47 Hz.
    const int maxLag = (int) (sampleRate / decimation / lowestDetected);
    const int points = std::min (2 * maxLag, maxDecimatedPoints);
    const int lags = points / 2;
    if (lags < 4)
        return 0.0f;

    if ((int) decimated.size() != points)
        decimated.resize ((size_t) points);
    if ((int) normalised.size() != lags)
        normalised.resize ((size_t) lags);

    fillDecimated (snapshot, points, decimated);
    fillNormalisedDifference (decimated, lags, normalised);

    const int tau = findDip (normalised, lags);
    if (tau < 0)
        return 0.0f;

    // A refined lag of 109.09 at 48 kHz gives 48000 / 4 / 109.09 = 110 Hz.
    const double hz = sampleRate / decimation / refineByParabola (normalised, tau, lags);
    return hz < 20.0 || hz > 5000.0 ? 0.0f : (float) hz;
}

float ScopePitchDetector::smooth (float smoothed, float detected) noexcept
{
    if (detected > 20.0f)
        return smoothed < 20.0f ? detected : 0.92f * smoothed + 0.08f * detected;
    const float decayed = smoothed * 0.96f;
    // Without a detection it loses 4% per call and drops to 0 below 15 Hz, so 440 Hz reaches 0
    // after 83 calls.
    return decayed < 15.0f ? 0.0f : decayed;
}

//==============================================================================
namespace scopewindow
{
namespace
{
// The last rising zero crossing of the one-pole low-passed signal before the
// window; the nominal start when there is none. The filter runs over two
// periods, not one: over a single period a crossing right at its edge, or
// one the unsettled filter shifts there, is missed now and then, and those
// frames jump.
double triggeredStart (const ScopeSnapshot& s, double rate, double frequency, double period, int length,
                       std::vector<float>& y)
{
    const int newest = s.newest();
    const double nominal = newest - length;
    // A period under one sample searches 256 samples instead; a period between 1 and 2 leaves p at
    // 1, and the nominal start is kept.
    const int p = period < 1.0 ? 256 : (int) period;
    if (p < 2)
        return nominal;

    const double dt = 1.0 / rate;
    // One-pole low-pass, alpha = dt / (dt + RC), with its cutoff at 1.5 times the frequency.
    const double alpha = dt / (dt + 1.0 / (2.0 * juce::MathConstants<double>::pi * 1.5 * frequency));
    const int span = 2 * p;
    const int first = newest - span - length;
    if ((int) y.size() < span + 1)
        y.resize ((size_t) span + 1);

    y[0] = s.at (first);
    for (int j = 1; j <= span; ++j)
        y[(size_t) j] = (float) (y[(size_t) (j - 1)] + alpha * (s.at (first + j) - y[(size_t) (j - 1)]));

    // Searching from the end finds the crossing nearest the nominal start; the fraction
    // interpolates linearly, so before -0.2 and after 0.6 put it 0.25 past j - 1.
    for (int j = span; j >= 1; --j)
    {
        const float before = y[(size_t) (j - 1)], after = y[(size_t) j];
        if (before <= 0.0f && after > 0.0f)
            return first + j - 1 + (-before) / (after - before);
    }
    return nominal;
}
} // namespace

ScopeWindow locked (const ScopeSnapshot& s, double sampleRate, float frequency, std::vector<float>& filter)
{
    ScopeWindow w;
    if (! (frequency > 20.0f && sampleRate > 0.0))
    {
        w.length = longest;
        w.start = s.newest() - w.length;
        return w;
    }

    const double period = sampleRate / frequency;
    const double three = 3.0 * period;
    // 440 Hz at 48 kHz gives period 109.09 and length 327; 30 Hz at 192 kHz has three periods of
    // 19200, so two are taken (12800), then clamped to 8192.
    w.length = std::clamp ((int) (three > longest ? 2.0 * period : three), shortest, longest);
    w.start = triggeredStart (s, sampleRate, frequency, period, w.length, filter);
    return w;
}

ScopeWindow snapped (const ScopeSnapshot& s, double sampleRate, double tempoBpm, int snapIndex)
{
    static constexpr double beats[] { 0.25, 0.5, 1.0, 2.0, 4.0 };
    // Tempo is floored at 30 BPM and the index clamped to 0..4; at 120 BPM index 0 is 0.125 s,
    // which is 6000 samples at 48 kHz.
    const double seconds = 60.0 / std::max (tempoBpm, 30.0) * beats[std::clamp (snapIndex, 0, 4)];
    ScopeWindow w;
    w.length = (int) std::clamp (seconds * sampleRate, (double) shortest, (double) longest);
    w.start = s.writeIndex - w.length;
    return w;
}

ScopeWindow fixedLength (const ScopeSnapshot& s)
{
    ScopeWindow w;
    w.length = 4096;
    w.start = s.writeIndex - w.length;
    return w;
}
} // namespace scopewindow

float computeScopeRms (const ScopeSnapshot& snapshot, double start, int count) noexcept
{
    count = std::max (1, count);
    const int first = (int) start;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const double v = snapshot.at (first + i);
        sum += v * v;
    }
    return (float) std::sqrt (sum / count);
}
