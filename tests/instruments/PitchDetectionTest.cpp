#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "instruments/PitchDetection.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<float> toneAt (double hz, double rate, int frames, bool saw)
{
    std::vector<float> x ((size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        const double phase = hz * i / rate;
        x[(size_t) i] = saw ? (float) (0.8 * (2.0 * (phase - std::floor (phase)) - 1.0))
                            : (float) (0.5 * std::sin (2.0 * pi * phase));
    }
    return x;
}
} // namespace

// The first correlation peak is the period: a multiple of it that happens to
// line up better with the integer lags must not report a note octaves lower.
TEST (DetectPitch, FindsTheFundamentalOfTonesAcrossTheRange)
{
    struct Case { double hz; double rate; bool saw; int note; };
    for (const auto c : { Case { 440.0, 44100.0, false, 69 }, Case { 440.0, 48000.0, false, 69 },
                          Case { 110.0, 44100.0, false, 45 }, Case { 55.0, 44100.0, true, 33 },
                          Case { 220.0, 48000.0, true, 57 }, Case { 1046.5, 44100.0, false, 84 },
                          Case { 261.63, 96000.0, true, 60 } })
    {
        const auto x = toneAt (c.hz, c.rate, (int) c.rate, c.saw);
        EXPECT_EQ (detectPitch (x.data(), (int) x.size(), c.rate), c.note) << c.hz << " Hz at " << c.rate;
    }
}

TEST (DetectPitch, ReportsNoPitchForSilenceOrTooFewFrames)
{
    const std::vector<float> silence (44100, 0.0f);
    EXPECT_EQ (detectPitch (silence.data(), (int) silence.size(), 44100.0), -1);

    const auto shortTone = toneAt (440.0, 44100.0, 20, false);
    EXPECT_EQ (detectPitch (shortTone.data(), 20, 44100.0), -1); // maxLag 10 is not above minLag 11

    EXPECT_EQ (detectPitch (nullptr, 0, 44100.0), -1);
}
