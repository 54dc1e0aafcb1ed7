/*
 * Computes per-sample envelope steps and sets the stage and level when a note starts, is cut, or
 * returns during release.
 */
#include "instruments/VoiceEnvelope.h"

#include <algorithm>

VoiceEnvelope::Rates VoiceEnvelope::computeRates (double attack, double hold, double decay,
                                                  double sustain, double release,
                                                  double sampleRate) noexcept
{
    Rates r;
    // The max with 1 makes a zero time a single-sample stage; 0.01 s at 48000 Hz gives a step of
    // 1/480.
    r.attackStep = 1.0 / std::max (1.0, attack * sampleRate);
    r.holdSamples = hold * sampleRate;
    r.decayStep = (1.0 - sustain) / std::max (1.0, decay * sampleRate);
    r.sustain = sustain;
    r.releaseStep = 1.0 / std::max (1.0, release * sampleRate);
    return r;
}

void VoiceEnvelope::start() noexcept
{
    stage = EnvelopeStage::attack;
    level = 0.0;
    holdCount = 0.0;
}

void VoiceEnvelope::silence() noexcept
{
    stage = EnvelopeStage::idle;
    level = 0.0;
}

void VoiceEnvelope::resumeAtSustain (double sustainLevel) noexcept
{
    stage = EnvelopeStage::sustain;
    level = std::max (level, sustainLevel);
}
