#pragma once

#include <array>
#include <cstddef>
#include <vector>

class ScopeFeed;

// What the oscilloscope computes from its copy of the output ring, kept apart
// from the window so that it can be measured and checked on made-up signals.
// Message thread only; nothing here touches the audio thread.

// A still copy of the feed's ring, taken once per paint, laid out oldest
// first so that the write index is 0. The audio thread may overtake the copy; a frame made of two blocks
// is what a scope shows for an instant, and the next paint is whole again.
struct ScopeSnapshot
{
    static constexpr int size = 16384;

    std::array<float, size> samples {};
    int writeIndex = 0;

    void copyFrom (const ScopeFeed& feed) noexcept;
    // The sample at any index, wrapped into the ring.
    float at (int index) const noexcept { return samples[(std::size_t) (((index % size) + size) % size)]; }
    // The newest sample sits just before the write index.
    int newest() const noexcept { return writeIndex - 1; }
};

// The fundamental of the newest stretch of the ring, by the cumulative mean
// normalised difference on the signal decimated by 4 (the lags reach down to
// 40 Hz). Keeps its work buffers between calls, resized only when the sample
// rate asks for other lengths.
class ScopePitchDetector
{
public:
    // Hz, or 0 when nothing periodic between 20 and 5000 Hz was found.
    float detect (const ScopeSnapshot& snapshot, double sampleRate);
    // The readout's value: follows a detection slowly, decays without one.
    static float smooth (float smoothed, float detected) noexcept;

private:
    std::vector<float> decimated;
    std::vector<float> normalised;
};

// The stretch of the ring a frame shows: a fractional start and a length in
// samples, both counted on the ring's running indices.
struct ScopeWindow
{
    double start = 0.0;
    int length = 8192;
};

namespace scopewindow
{
constexpr int shortest = 64;
constexpr int longest = 8192;

// Three periods of the frequency (two when three are too long), starting on
// the last rising zero crossing of the low-passed signal so that the trace
// stands still; 8192 samples without a trigger when there is no frequency.
// `filter` is the caller's buffer, kept between frames.
ScopeWindow locked (const ScopeSnapshot& snapshot, double sampleRate, float frequency, std::vector<float>& filter);
// A musical length at the tempo: 0 "1/16" .. 4 "1 bar".
ScopeWindow snapped (const ScopeSnapshot& snapshot, double sampleRate, double tempoBpm, int snapIndex);
// A fixed 4096 samples.
ScopeWindow fixedLength (const ScopeSnapshot& snapshot);
} // namespace scopewindow

// Root mean square of `count` samples from `start` (taken as an integer),
// wrapped into the ring, at least one sample.
float computeScopeRms (const ScopeSnapshot& snapshot, double start, int count) noexcept;
