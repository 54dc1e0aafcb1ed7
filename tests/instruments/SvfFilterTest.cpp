/*
 * Checks SvfFilter by configuring filters, calling prepare() and feeding samples one at a time
 * through process(value, channel), then comparing outputs exactly or against a second filter.
 * Cases cover bypass when disabled, a cutoff ceiling below Nyquist, separate channel states, drive
 * shaping for a type that matches no filter, decay at full resonance, and cutoff writes racing
 * prepare().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "instruments/SvfFilter.h"

namespace
{
std::vector<float> testSignal()
{
    std::vector<float> x (2000);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) (0.9 * std::sin (0.05 * (double) i) + 0.3 * std::sin (1.3 * (double) i));
    return x;
}

std::vector<float> filterSignal (SvfFilter& f, const std::vector<float>& x, int channel = 0)
{
    f.prepare();
    std::vector<float> y;
    for (float v : x)
        y.push_back (f.process (v, channel));
    return y;
}

void configure (SvfFilter& f, double rate, int type, double cutoff, double resonance, double drive)
{
    f.setSampleRate (rate);
    f.setType (type);
    f.setCutoff (cutoff);
    f.setResonance (resonance);
    f.setDrive (drive);
    f.setEnabled (true);
}
} // namespace

TEST (SvfFilter, DisabledFilterPassesInputBitForBitWhateverTheDrive)
{
    SvfFilter f;
    configure (f, 44100.0, 1, 200.0, 0.9, 1.0);
    f.setEnabled (false);
    const auto x = testSignal();
    EXPECT_EQ (filterSignal (f, x), x);
}

TEST (SvfFilter, CutoffIsLimitedBelowNyquist)
{
    SvfFilter limited, explicitCutoff, unlimited, atLimit;
    configure (limited, 32000.0, 0, 20000.0, 0.0, 0.0);
    configure (explicitCutoff, 32000.0, 0, 15680.0, 0.0, 0.0);
    configure (unlimited, 44100.0, 0, 20000.0, 0.0, 0.0);
    configure (atLimit, 44100.0, 0, 21609.0, 0.0, 0.0);
    const auto x = testSignal();

    // At 32 kHz, 20000 Hz must act exactly as 15680 Hz, which is 0.49 of the rate. At 44.1 kHz,
    // 20000 lies below 0.49 × 44100 = 21609, so it is not clamped and must differ from that limit.
    EXPECT_EQ (filterSignal (limited, x), filterSignal (explicitCutoff, x));
    EXPECT_NE (filterSignal (unlimited, x), filterSignal (atLimit, x));
}

TEST (SvfFilter, ChannelsKeepSeparateStatesAndUnknownTypesPassTheDrivenInput)
{
    SvfFilter f;
    configure (f, 44100.0, 1, 500.0, 0.3, 0.0);
    f.prepare();
    const float left = f.process (1.0f, 0);
    // Both channels start from the same cleared state and each sees one sample, so equal outputs
    // show the left sample left no trace in the right channel's state.
    const float right = f.process (1.0f, 1);
    EXPECT_EQ (left, right);

    SvfFilter odd;
    configure (odd, 44100.0, 7, 500.0, 0.0, 1.0);
    odd.prepare();
    // Type 7 matches no filter, so only the drive acts. At drive 1.0 the input 0.5 becomes
    // tanh(2.5)/tanh(5.0): it is scaled by 5 before tanh and divided by tanh(5), so an input of
    // 1.0 maps to exactly 1.0.
    EXPECT_FLOAT_EQ (odd.process (0.5f, 0), (float) (std::tanh (2.5) / std::tanh (5.0)));
    EXPECT_FLOAT_EQ (odd.process (1.0f, 0), 1.0f);
}

TEST (SvfFilter, DriveAboveOneThousandthShapesTheInput)
{
    SvfFilter a, b;
    configure (a, 44100.0, 7, 500.0, 0.0, 0.001);
    configure (b, 44100.0, 7, 500.0, 0.0, 0.0011);
    a.prepare();
    b.prepare();
    // Drive 0.001 leaves 0.5 unchanged bit for bit, while 0.0011 already alters it, so the
    // threshold lies between them.
    EXPECT_EQ (a.process (0.5f, 0), 0.5f);
    EXPECT_NE (b.process (0.5f, 0), 0.5f);
}

TEST (SvfFilter, FullResonanceRingsButStaysStable)
{
    SvfFilter f;
    configure (f, 48000.0, 0, 1000.0, 1.0, 0.0);
    f.prepare();
    float peak = 0.0f, tail = 0.0f;
    // One second of a unit impulse at 48 kHz. The peak shows the filter rings, and the largest
    // magnitude after sample 40000 must have fallen below 1e-6.
    for (int i = 0; i < 48000; ++i)
    {
        const float y = std::abs (f.process (i == 0 ? 1.0f : 0.0f, 0));
        peak = std::max (peak, y);
        if (i > 40000)
            tail = std::max (tail, y);
    }
    EXPECT_GT (peak, 0.05f);
    EXPECT_LT (tail, 1.0e-6f);
}

// A cutoff written while the audio thread recomputes is never lost: whatever
// the interleaving, the coefficients the filter ends up with are those of
// the last value written.
TEST (SvfFilterConcurrency, LastCutoffWrittenIsTheOneUsed)
{
    SvfFilter f, reference;
    configure (f, 48000.0, 0, 1000.0, 0.2, 0.0);
    configure (reference, 48000.0, 0, 3210.0, 0.2, 0.0);

    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        for (int i = 0; i < 20000; ++i)
            f.setCutoff (100.0 + i % 997);
        f.setCutoff (3210.0);
        done = true;
    });

    while (! done)
    {
        f.prepare();
        f.process (0.1f, 0);
    }
    writer.join();

    // Clears the audio state left by the loop, and filterSignal calls prepare() again, so only the
    // coefficients could make the output differ from the reference set to 3210 Hz directly.
    f.clearState();
    const auto x = testSignal();
    EXPECT_EQ (filterSignal (f, x), filterSignal (reference, x));
}
