#pragma once

#include <atomic>

#include "instruments/EnvelopeSettings.h"
#include "instruments/EnvelopeStage.h"
#include "instruments/SamplePlayback.h"
#include "instruments/SvfFilter.h"
#include "instruments/VoiceEnvelope.h"

// One voice of the built-in sampler: plays the current sample transposed from
// its root note to the played note plus the channel's bend, with cubic
// Hermite or linear interpolation, forward or ping-pong loops, its own filter
// and an AHDSR envelope.
//
// Settings are relaxed atomics written from the message thread (the sampler
// page); MIDI state belongs to the audio thread; active, stage and level are
// published for the page.
class SamplerVoice
{
public:
    SamplerVoice() = default;
    SamplerVoice (const SamplerVoice&) = delete;
    SamplerVoice& operator= (const SamplerVoice&) = delete;

    // Settings: any thread.
    void setOctave (int v) noexcept { octave.store (v, std::memory_order_relaxed); }
    void setSemitones (int v) noexcept { semitones.store (v, std::memory_order_relaxed); }
    void setHermite (bool on) noexcept { hermite.store (on, std::memory_order_relaxed); }
    EnvelopeSettings& getEnvelopeSettings() noexcept { return envelopeSettings; }
    SvfFilter& getFilter() noexcept { return filter; }
    const SvfFilter& getFilter() const noexcept { return filter; }

    // Audio thread (or the thread that prepares playback).
    void reset (double newSampleRate) noexcept;
    void noteOn (int noteNumber, int midiVelocity, const SamplePlayback& sample) noexcept;
    void startRelease() noexcept;
    void setBend (double semitonesOfBend) noexcept { bend = semitonesOfBend; }
    void setPressure (double amount) noexcept { pressure = amount; }

    // Adds count samples of this voice to both arrays, reading the block's
    // view of the current sample.
    void render (float* left, float* right, int count, const SamplePlayback& sample) noexcept;

    // Displays and tests: any thread.
    bool isActive() const noexcept { return active.load (std::memory_order_relaxed); }
    EnvelopeStage getStage() const noexcept { return (EnvelopeStage) shownStage.load (std::memory_order_relaxed); }
    double getLevel() const noexcept { return shownLevel.load (std::memory_order_relaxed); }
    double getPosition() const noexcept { return shownPosition.load (std::memory_order_relaxed); }

private:
    void readFrames (double position, const SamplePlayback& s, bool useHermite, bool stereo,
                     float& left, float& right) const noexcept;
    void readFramesAtEdge (int i0, float t, bool looped, const SamplePlayback& s, bool useHermite,
                           bool stereo, float& left, float& right) const noexcept;
    void publishState() noexcept;

    EnvelopeSettings envelopeSettings { 1.0 };
    std::atomic<int> octave { 0 };
    std::atomic<int> semitones { 0 };
    std::atomic<bool> hermite { true };

    // Audio thread.
    double sampleRate = 44100.0;
    int note = 60;
    float velocity = 0.0f;
    double position = 0.0;
    bool forward = true;
    VoiceEnvelope envelope;
    SvfFilter filter;
    double bend = 0.0;
    double pressure = 0.0;

    // Published by the audio thread.
    std::atomic<bool> active { false };
    std::atomic<int> shownStage { 0 };
    std::atomic<double> shownLevel { 0.0 };
    std::atomic<double> shownPosition { 0.0 };
};
