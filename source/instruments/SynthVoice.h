#pragma once

#include <atomic>
#include <cstdint>

#include "instruments/EnvelopeSettings.h"
#include "instruments/EnvelopeStage.h"
#include "instruments/SvfFilter.h"
#include "instruments/VoiceEnvelope.h"

// One voice of the built-in wavetable synthesizer: up to seven detuned copies
// of one wavetable spread across the stereo field, an AHDSR envelope, its own
// filter, scaled by velocity and channel pressure.
//
// Settings are written by the engine's setters from any thread and read by
// the audio thread, so each is a relaxed atomic; render() reads them once per
// rendered range. Note, bend and pressure come from MIDI on the audio thread.
// active, stage and level are published for the synth page's displays.
class SynthVoice
{
public:
    static constexpr int maxUnison = 7;

    SynthVoice() = default;
    SynthVoice (const SynthVoice&) = delete;
    SynthVoice& operator= (const SynthVoice&) = delete;

    // Settings: any thread.
    void setWavetable (const float* table) noexcept { wavetable.store (table, std::memory_order_relaxed); }
    void setOctave (int v) noexcept { octave.store (v, std::memory_order_relaxed); }
    void setSemitones (int v) noexcept { semitones.store (v, std::memory_order_relaxed); }
    void setUnisonVoices (int v) noexcept { unisonVoices.store (v, std::memory_order_relaxed); }
    void setDetuneCents (double v) noexcept { detuneCents.store (v, std::memory_order_relaxed); }
    void setRandomPhase (double v) noexcept { randomPhase.store (v, std::memory_order_relaxed); }
    void setStartPhase (double v) noexcept { startPhase.store (v, std::memory_order_relaxed); }
    void setTuningHz (double v) noexcept { tuningHz.store (v, std::memory_order_relaxed); }
    EnvelopeSettings& getEnvelopeSettings() noexcept { return envelopeSettings; }
    SvfFilter& getFilter() noexcept { return filter; }
    const SvfFilter& getFilter() const noexcept { return filter; }

    // Seeds the random start phases from a fixed value instead of the voice's
    // address, so that renders repeat exactly (tests). 0 returns to the
    // address seed. Takes effect now and at every reset.
    void setFixedRandomSeed (std::uint32_t seed) noexcept;

    // Audio thread (or the thread that prepares playback).
    void reset (double newSampleRate) noexcept;
    void noteOn (int noteNumber, int midiVelocity) noexcept;
    void startRelease() noexcept;
    void setBend (double semitonesOfBend) noexcept { bend = semitonesOfBend; }
    void setPressure (double amount) noexcept { pressure = amount; }
    double getBend() const noexcept { return bend; }

    // Adds count samples of this voice to both arrays.
    void render (float* left, float* right, int count) noexcept;

    // Displays: any thread.
    bool isActive() const noexcept { return active.load (std::memory_order_relaxed); }
    EnvelopeStage getStage() const noexcept { return (EnvelopeStage) shownStage.load (std::memory_order_relaxed); }
    double getLevel() const noexcept { return shownLevel.load (std::memory_order_relaxed); }
    int getNote() const noexcept { return note.load (std::memory_order_relaxed); }

private:
    double nextRandom() noexcept;
    void startPhases() noexcept;
    void publishEnvelope() noexcept;

    EnvelopeSettings envelopeSettings { 0.7 };
    std::atomic<const float*> wavetable { nullptr };
    std::atomic<int> octave { 0 };
    std::atomic<int> semitones { 0 };
    std::atomic<int> unisonVoices { 1 };
    std::atomic<double> detuneCents { 25.0 };
    std::atomic<double> randomPhase { 1.0 };
    std::atomic<double> startPhase { 0.0 };
    std::atomic<double> tuningHz { 440.0 };
    std::atomic<std::uint32_t> fixedSeed { 0 };
    static constexpr double stereoSpread = 1.0; // the unison pan width; no control changes it

    // Audio thread.
    double sampleRate = 44100.0;
    std::atomic<int> note { 60 };
    float velocity = 0.0f;
    double phases[maxUnison] {};
    std::uint32_t rngState = 1;
    VoiceEnvelope envelope;
    SvfFilter filter;
    double bend = 0.0;
    double pressure = 0.0;

    // Published by the audio thread.
    std::atomic<bool> active { false };
    std::atomic<int> shownStage { 0 };
    std::atomic<double> shownLevel { 0.0 };
};
