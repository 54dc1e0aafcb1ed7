#pragma once

#include <atomic>

#include "instruments/EnvelopeSettings.h"
#include "instruments/EnvelopeStage.h"
#include "instruments/SvfFilter.h"
#include "instruments/VoiceEnvelope.h"

// What a synthesizer voice and a sampler voice share: transposition, the
// envelope and its settings, the filter, velocity, bend and pressure from MIDI, and the
// active flag, stage and level published for the pages.
//
// Settings are relaxed atomics written from any thread; MIDI state belongs
// to the audio thread (or the thread that prepares playback).
class BuiltInVoice
{
public:
    BuiltInVoice (const BuiltInVoice&) = delete;
    BuiltInVoice& operator= (const BuiltInVoice&) = delete;

    // Settings: any thread.
    void setOctave (int v) noexcept { octave.store (v, std::memory_order_relaxed); }
    void setSemitones (int v) noexcept { semitones.store (v, std::memory_order_relaxed); }
    EnvelopeSettings& getEnvelopeSettings() noexcept { return envelopeSettings; }
    SvfFilter& getFilter() noexcept { return filter; }
    const SvfFilter& getFilter() const noexcept { return filter; }

    // Audio thread.
    void startRelease() noexcept;
    void setBend (double semitonesOfBend) noexcept { bend = semitonesOfBend; }
    void setPressure (double amount) noexcept { pressure = amount; }
    double getBend() const noexcept { return bend; }

    // Displays and tests: any thread.
    bool isActive() const noexcept { return active.load (std::memory_order_relaxed); }
    EnvelopeStage getStage() const noexcept { return (EnvelopeStage) shownStage.load (std::memory_order_relaxed); }
    double getLevel() const noexcept { return shownLevel.load (std::memory_order_relaxed); }

protected:
    explicit BuiltInVoice (double initialSustain) noexcept : envelopeSettings (initialSustain) {}
    ~BuiltInVoice() = default;

    // Silences the voice at once and sets its output rate.
    void resetVoice (double newSampleRate) noexcept;
    void publishEnvelope() noexcept;

    // The played pitch in semitones: the note plus bend and transposition.
    // Constant over a rendered range (blocks are split at MIDI events).
    double transposedNote (int noteNumber) const noexcept
    {
        return noteNumber + bend + 12 * octave.load (std::memory_order_relaxed)
               + semitones.load (std::memory_order_relaxed);
    }

    // Velocity scaled up by channel pressure (up to 1.3 times).
    float expression() const noexcept { return velocity * (float) (1.0 + 0.3 * pressure); }

    EnvelopeSettings envelopeSettings;
    std::atomic<int> octave { 0 };
    std::atomic<int> semitones { 0 };

    double sampleRate = 44100.0;
    float velocity = 0.0f;
    VoiceEnvelope envelope;
    SvfFilter filter;
    double bend = 0.0;
    double pressure = 0.0;

    // Published by the audio thread.
    std::atomic<bool> active { false };

private:
    std::atomic<int> shownStage { 0 };
    std::atomic<double> shownLevel { 0.0 };
};
