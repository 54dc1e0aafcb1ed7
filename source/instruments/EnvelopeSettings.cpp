/*
 * Reads each of the five settings once and turns them into the envelope's rates for the given
 * sample rate.
 */
#include "instruments/EnvelopeSettings.h"

VoiceEnvelope::Rates EnvelopeSettings::computeRates (double sampleRate) const noexcept
{
    return VoiceEnvelope::computeRates (getAttack(), getHold(), getDecay(), getSustain(), getRelease(),
                                        sampleRate);
}
