#pragma once

#include "instruments/EnvelopeStage.h"

// Linear attack-hold-decay-sustain-release envelope shared by the synthesizer
// and sampler voices, stepped once per output sample. The step sizes depend
// only on the settings and the sample rate, so a voice computes them once per
// rendered range (Rates) and the per-sample step is a few additions.
class VoiceEnvelope
{
public:
    struct Rates
    {
        double attackStep = 1.0;
        double holdSamples = 0.0;
        double decayStep = 0.0;
        double sustain = 1.0;
        double releaseStep = 1.0;
    };

    // Times in seconds (already floored at 0), sustain in 0..1.
    static Rates computeRates (double attack, double hold, double decay, double sustain,
                               double release, double sampleRate) noexcept;

    void start() noexcept;
    void startRelease() noexcept { stage = EnvelopeStage::release; }
    void silence() noexcept;

    // A note that comes back while its voice releases: no new attack, the
    // level goes (up) to the sustain level and stays there.
    void resumeAtSustain (double sustainLevel) noexcept;

    // One sample. Returns false when the release has reached zero: the voice
    // has finished and must stop sounding from this sample on.
    inline bool step (const Rates& r) noexcept
    {
        switch (stage)
        {
            case EnvelopeStage::attack:
                level += r.attackStep;
                if (level >= 1.0)
                {
                    level = 1.0;
                    holdCount = 0.0;
                    stage = EnvelopeStage::hold;
                }
                return true;

            case EnvelopeStage::hold:
                holdCount += 1.0;
                if (holdCount >= r.holdSamples)
                    stage = EnvelopeStage::decay;
                return true;

            case EnvelopeStage::decay:
                level -= r.decayStep;
                if (level <= r.sustain)
                {
                    level = r.sustain;
                    stage = EnvelopeStage::sustain;
                }
                return true;

            case EnvelopeStage::sustain:
                level = r.sustain;
                return true;

            case EnvelopeStage::release:
                level -= r.releaseStep;
                if (level <= 0.0)
                {
                    level = 0.0;
                    stage = EnvelopeStage::idle;
                    return false;
                }
                return true;

            case EnvelopeStage::idle:
            default:
                return true;
        }
    }

    EnvelopeStage stage = EnvelopeStage::idle;
    double level = 0.0;
    double holdCount = 0.0;
};
