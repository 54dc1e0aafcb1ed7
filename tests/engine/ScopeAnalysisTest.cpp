#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/ScopeAnalysis.h"
#include "engine/ScopeFeed.h"

namespace
{
constexpr double twoPi = 6.283185307179586;

// The ring after `total` samples of a sine were written into it: the write
// index has wrapped, so every window crosses the ring's end somewhere.
ScopeSnapshot sineSnapshot (double hz, double rate, float amplitude, int total = 40000)
{
    ScopeSnapshot s;
    for (int i = 0; i < total; ++i)
        s.samples[(size_t) (i % ScopeSnapshot::size)] = amplitude * (float) std::sin (twoPi * hz * i / rate);
    s.writeIndex = total % ScopeSnapshot::size;
    return s;
}

float noteHz (double pitch)
{
    return (float) (440.0 * std::pow (2.0, (pitch - 69.0) / 12.0));
}
} // namespace

// The detector reads the fundamental across the range it covers, at both
// common rates, and nothing below 40 Hz or in silence.
TEST (ScopePitchDetector, ReadsTheFundamentalOfGeneratedSignals)
{
    // High notes span only a few decimated lags: the parabola reads them to
    // about 1.5 %, the others to 0.3 %.
    struct Case { const char* what; double hz; double rate; float amplitude; float expected; float tolerance = 0.003f; };
    const Case cases[] {
        { "A1", noteHz (33), 44100.0, 0.5f, noteHz (33) },
        { "E2", noteHz (40), 48000.0, 0.5f, noteHz (40) },
        { "A3", noteHz (57), 44100.0, 0.5f, noteHz (57) },
        { "A4", 440.0, 44100.0, 0.5f, 440.0f },
        { "A4", 440.0, 48000.0, 0.05f, 440.0f },
        { "A4 bent up a semitone", noteHz (70), 44100.0, 0.5f, 466.16f },
        { "C6", noteHz (84), 48000.0, 0.5f, noteHz (84) },
        { "A6", noteHz (93), 44100.0, 0.5f, noteHz (93), 0.015f },
        { "30 Hz, below the lags", 30.0, 44100.0, 0.5f, 0.0f },
        { "silence", 440.0, 44100.0, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ScopePitchDetector detector;
        const auto found = detector.detect (sineSnapshot (c.hz, c.rate, c.amplitude), c.rate);
        if (c.expected == 0.0f)
            EXPECT_EQ (found, 0.0f) << c.what;
        else
            EXPECT_NEAR (found, c.expected, c.expected * c.tolerance) << c.what << " at " << c.rate;
    }
}

TEST (ScopePitchDetector, NoSampleRateDetectsNothing)
{
    ScopePitchDetector detector;
    EXPECT_EQ (detector.detect (sineSnapshot (440.0, 44100.0, 0.5f), 0.0), 0.0f);
}

// The readout jumps to a first detection, follows slowly, and decays to
// nothing once the tone is gone.
TEST (ScopePitchDetector, SmoothingJumpsFollowsAndDecays)
{
    float smoothed = ScopePitchDetector::smooth (0.0f, 440.0f);
    EXPECT_EQ (smoothed, 440.0f);
    smoothed = ScopePitchDetector::smooth (smoothed, 450.0f);
    EXPECT_NEAR (smoothed, 440.8f, 0.001f);

    int frames = 0;
    while (smoothed > 0.0f && frames < 1000)
    {
        smoothed = ScopePitchDetector::smooth (smoothed, 0.0f);
        ++frames;
    }
    EXPECT_EQ (smoothed, 0.0f);
    EXPECT_EQ (frames, 83) << "from 440.8 Hz down past 15 Hz at 0.96 a frame";
}

// Three periods starting on a rising crossing: however far the ring moved on,
// the window begins at the same phase, so the trace stands still.
TEST (ScopeWindow, ALockedWindowHoldsThreePeriodsAtTheSamePhase)
{
    std::vector<float> filter;
    const double rate = 44100.0;
    std::vector<double> phases;
    for (const int total : { 40000, 40137, 41999, 50003 })
    {
        const auto s = sineSnapshot (440.0, rate, 0.5f, total);
        const auto w = scopewindow::locked (s, rate, 440.0f, filter);
        EXPECT_EQ (w.length, 300);
        EXPECT_LT (w.start, s.newest() - w.length + 1.0);
        EXPECT_GT (w.start, s.newest() - w.length - 102.0) << "the last crossing, within a period of the nominal start";

        // The phase of the sine at the window's start, from the running count.
        const double written = total - (s.writeIndex - w.start);
        phases.push_back (std::fmod (440.0 * written / rate, 1.0));
    }
    for (const auto phase : phases)
        EXPECT_NEAR (phase, phases.front(), 0.002);
}

TEST (ScopeWindow, LengthsFollowTheModeAndFallBackWithoutAFrequency)
{
    std::vector<float> filter;
    const auto s = sineSnapshot (30.0, 44100.0, 0.5f);

    EXPECT_EQ (scopewindow::locked (s, 44100.0, 30.0f, filter).length, 4410) << "three periods";
    // 20 Hz or less, or no rate: 8192 samples from the newest, untriggered.
    for (const auto& [rate, hz] : { std::pair { 44100.0, 20.0f }, std::pair { 0.0, 440.0f } })
    {
        const auto w = scopewindow::locked (s, rate, hz, filter);
        EXPECT_EQ (w.length, 8192);
        EXPECT_EQ (w.start, s.newest() - 8192.0);
    }
    // Very high notes keep at least 64 samples.
    EXPECT_EQ (scopewindow::locked (s, 44100.0, 4000.0f, filter).length, 64);

    EXPECT_EQ (scopewindow::snapped (s, 44100.0, 120.0, 4).length, 8192) << "a bar asks for 88200";
    EXPECT_EQ (scopewindow::snapped (s, 44100.0, 120.0, 0).length, 5512);
    EXPECT_EQ (scopewindow::snapped (s, 44100.0, 10.0, 0).length, 8192) << "the tempo counts as 30 at least";
    EXPECT_EQ (scopewindow::snapped (s, 44100.0, 120.0, 0).start, s.writeIndex - 5512.0);
    EXPECT_EQ (scopewindow::fixedLength (s).length, 4096);
}

TEST (ScopeRms, MeasuresAcrossTheRingsEnd)
{
    const auto s = sineSnapshot (441.0, 44100.0, 0.5f);
    // 100 whole periods, crossing from the ring's end to its start.
    EXPECT_NEAR (computeScopeRms (s, ScopeSnapshot::size - 5000, 10000), 0.5f / std::sqrt (2.0f), 1e-4f);
    EXPECT_EQ (computeScopeRms (ScopeSnapshot {}, 0.0, 0), 0.0f) << "at least one sample";
}

// The copy takes the feed's whole ring, the newest sample last.
TEST (ScopeSnapshot, CopiesTheFeedAsTheAudioThreadLeftIt)
{
    ScopeFeed feed;
    std::vector<float> block (700);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (float) i;
    for (int b = 0; b < 25; ++b)
        feed.pushSamples (block.data(), (int) block.size());

    ScopeSnapshot s;
    s.copyFrom (feed);
    EXPECT_EQ (s.at (s.newest()), 699.0f);
    EXPECT_EQ (s.at (s.newest() - 699), 0.0f);
    EXPECT_EQ (s.at (s.newest() - 700), 699.0f);
    EXPECT_EQ (s.at (s.writeIndex), feed.getSample (feed.getWriteIndex())) << "the oldest sample";
}
