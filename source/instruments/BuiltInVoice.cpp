/*
 * Resets or releases a voice, and after each change copies the envelope's stage and level into the
 * atomics the pages read.
 */
#include "instruments/BuiltInVoice.h"

void BuiltInVoice::resetVoice (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    filter.setSampleRate (newSampleRate);
    // Clearing the filter state keeps the filter from ringing on with sound from before the reset.
    filter.clearState();
    envelope.silence();
    active.store (false, std::memory_order_relaxed);
    publishEnvelope();
}

void BuiltInVoice::startRelease() noexcept
{
    // A note-off for a finished voice does nothing, so its envelope does not re-enter release.
    if (! active.load (std::memory_order_relaxed))
        return;

    envelope.startRelease();
    publishEnvelope();
}

void BuiltInVoice::publishEnvelope() noexcept
{
    shownStage.store ((int) envelope.stage, std::memory_order_relaxed);
    shownLevel.store (envelope.level, std::memory_order_relaxed);
}
