#pragma once

#include <atomic>

#include "instruments/VoiceEnvelope.h"

// The five AHDSR settings of a voice (or an instrument's copy of them), as
// relaxed atomics: setters run on any thread, the audio thread reads them once
// per rendered range through computeRates().
class EnvelopeSettings
{
public:
    explicit EnvelopeSettings (double initialSustain) noexcept : sustain (initialSustain) {}
    EnvelopeSettings (const EnvelopeSettings&) = delete;
    EnvelopeSettings& operator= (const EnvelopeSettings&) = delete;

    void setAttack (double v) noexcept { attack.store (v, std::memory_order_relaxed); }
    void setHold (double v) noexcept { hold.store (v, std::memory_order_relaxed); }
    void setDecay (double v) noexcept { decay.store (v, std::memory_order_relaxed); }
    void setSustain (double v) noexcept { sustain.store (v, std::memory_order_relaxed); }
    void setRelease (double v) noexcept { release.store (v, std::memory_order_relaxed); }

    double getAttack() const noexcept { return attack.load (std::memory_order_relaxed); }
    double getHold() const noexcept { return hold.load (std::memory_order_relaxed); }
    double getDecay() const noexcept { return decay.load (std::memory_order_relaxed); }
    double getSustain() const noexcept { return sustain.load (std::memory_order_relaxed); }
    double getRelease() const noexcept { return release.load (std::memory_order_relaxed); }

    VoiceEnvelope::Rates computeRates (double sampleRate) const noexcept;

private:
    std::atomic<double> attack { 0.005 };
    std::atomic<double> hold { 0.0 };
    std::atomic<double> decay { 0.1 };
    std::atomic<double> sustain;
    std::atomic<double> release { 0.05 };
};
