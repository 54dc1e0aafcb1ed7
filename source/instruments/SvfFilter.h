#pragma once

#include <atomic>
#include <cmath>

// Response of the voices' state-variable filter. Stored as a plain int: the
// pages may hold any value, and values outside 0..4 pass the (driven) input.
enum class SvfFilterType : int
{
    lowPass12 = 0,
    lowPass24 = 1,
    highPass12 = 2,
    bandPass12 = 3,
    notch = 4
};

// The name the pages show for a filter type ("LP 12" ... "Notch"), "" for others.
const char* getSvfFilterTypeName (int type) noexcept;

// Per-voice stereo state-variable filter (trapezoidal, zero-delay feedback),
// with an optional tanh drive and a second stage for the 24 dB low-pass.
//
// The settings are written from the message thread or by host automation
// while the audio thread filters, so each is an atomic. A cutoff, resonance or
// rate change sets coefficientsDirty after the new value is stored; the audio
// thread takes the flag with exchange(false) and only then reloads the values,
// so a change that lands while it recomputes raises the flag again and is
// picked up at the next prepare() instead of being lost.
class SvfFilter
{
public:
    SvfFilter() = default;
    SvfFilter (const SvfFilter&) = delete;
    SvfFilter& operator= (const SvfFilter&) = delete;

    // Settings: any thread.
    void setSampleRate (double newRate) noexcept;
    void setCutoff (double hz) noexcept;
    void setResonance (double amount) noexcept;
    void setDrive (double amount) noexcept { drive.store (amount, std::memory_order_relaxed); }
    void setType (int type) noexcept { filterType.store (type, std::memory_order_relaxed); }
    void setEnabled (bool on) noexcept { enabled.store (on, std::memory_order_relaxed); }

    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    double getCutoff() const noexcept { return cutoff.load (std::memory_order_relaxed); }
    double getResonance() const noexcept { return resonance.load (std::memory_order_relaxed); }
    double getDrive() const noexcept { return drive.load (std::memory_order_relaxed); }
    int getType() const noexcept { return filterType.load (std::memory_order_relaxed); }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }

    // Audio thread. prepare() takes the current settings (and recomputes the
    // coefficients when they changed); process() then filters with them, so
    // the per-sample path reads no atomics and computes no tangent.
    void prepare() noexcept;
    void clearState() noexcept;

    bool isActiveForBlock() const noexcept { return enabledNow; }

    // One sample of channel 0 (left) or 1 (right); only the lowest bit counts.
    inline float process (float input, int channel) noexcept
    {
        if (! enabledNow)
            return input;

        double x = input;
        if (driveOn)
            x = std::tanh (x * driveGain) / driveNorm;

        const int c = channel & 1;
        double bp, lp;
        runStage (x, ic1eq[c][0], ic2eq[c][0], bp, lp);

        switch (typeNow)
        {
            case 0: return (float) lp;
            case 1:
            {
                double bp2, lp2;
                runStage (lp, ic1eq[c][1], ic2eq[c][1], bp2, lp2);
                return (float) lp2;
            }
            case 2: return (float) (x - k * bp - lp);
            case 3: return (float) bp;
            case 4: return (float) (x - k * bp);
            default: return (float) x;
        }
    }

    // Both channels of one stereo sample, as process (left, 0) and
    // process (right, 1) would give; the two channels' independent updates
    // are interleaved so they overlap in the pipeline.
    inline void processStereo (float& left, float& right) noexcept
    {
        if (! enabledNow)
            return;

        double xl = left, xr = right;
        if (driveOn)
        {
            xl = std::tanh (xl * driveGain) / driveNorm;
            xr = std::tanh (xr * driveGain) / driveNorm;
        }

        double bpl, lpl, bpr, lpr;
        runStage (xl, ic1eq[0][0], ic2eq[0][0], bpl, lpl);
        runStage (xr, ic1eq[1][0], ic2eq[1][0], bpr, lpr);

        switch (typeNow)
        {
            case 0: left = (float) lpl; right = (float) lpr; return;
            case 1:
            {
                double bp2l, lp2l, bp2r, lp2r;
                runStage (lpl, ic1eq[0][1], ic2eq[0][1], bp2l, lp2l);
                runStage (lpr, ic1eq[1][1], ic2eq[1][1], bp2r, lp2r);
                left = (float) lp2l;
                right = (float) lp2r;
                return;
            }
            case 2: left = (float) (xl - k * bpl - lpl); right = (float) (xr - k * bpr - lpr); return;
            case 3: left = (float) bpl; right = (float) bpr; return;
            case 4: left = (float) (xl - k * bpl); right = (float) (xr - k * bpr); return;
            default: left = (float) xl; right = (float) xr; return;
        }
    }

private:
    inline void runStage (double x, double& ic1, double& ic2, double& bp, double& lp) const noexcept
    {
        const double d = x - ic2;
        bp = a1 * ic1 + a2 * d;
        lp = ic2 + a2 * ic1 + a3 * d;
        ic1 = 2.0 * bp - ic1;
        ic2 = 2.0 * lp - ic2;
    }

    void computeCoefficients() noexcept;

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> filterType { 0 };
    std::atomic<double> cutoff { 20000.0 };
    std::atomic<double> resonance { 0.0 };
    std::atomic<double> drive { 0.0 };
    std::atomic<bool> enabled { false };
    std::atomic<bool> coefficientsDirty { true };

    // Audio thread only.
    double g = 0.0, k = 2.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double ic1eq[2][2] {};
    double ic2eq[2][2] {};

    bool enabledNow = false;
    int typeNow = 0;
    bool driveOn = false;
    double driveGain = 1.0;
    double driveNorm = 1.0;
};
