#pragma once

#include <atomic>
#include <cstdint>

#include "instruments/BuiltInVoice.h"

// One voice of the built-in wavetable synthesizer: up to seven detuned copies
// of one wavetable spread across the stereo field, an AHDSR envelope, its own
// filter, scaled by velocity and channel pressure.
//
// Settings are written by the engine's setters from any thread and read by
// the audio thread, so each is a relaxed atomic; render() reads them once per
// rendered range. Note, bend and pressure come from MIDI on the audio thread.
// active, stage and level are published for the synth page's displays.
class SynthVoice : public BuiltInVoice
{
public:
    static constexpr int maxUnison = 7;

    SynthVoice() noexcept : BuiltInVoice (0.7) {}

    // Settings: any thread.
    void setWavetable (const float* table) noexcept { wavetable.store (table, std::memory_order_relaxed); }
    void setUnisonVoices (int v) noexcept { unisonVoices.store (v, std::memory_order_relaxed); }
    void setDetuneCents (double v) noexcept { detuneCents.store (v, std::memory_order_relaxed); }
    void setRandomPhase (double v) noexcept { randomPhase.store (v, std::memory_order_relaxed); }
    void setStartPhase (double v) noexcept { startPhase.store (v, std::memory_order_relaxed); }
    void setTuningHz (double v) noexcept { tuningHz.store (v, std::memory_order_relaxed); }

    // Seeds the random start phases from a fixed value instead of the voice's
    // address, so that renders repeat exactly (tests). 0 returns to the
    // address seed. Takes effect now and at every reset.
    void setFixedRandomSeed (std::uint32_t seed) noexcept;

    // Audio thread (or the thread that prepares playback).
    void reset (double newSampleRate) noexcept;
    void noteOn (int noteNumber, int midiVelocity) noexcept;

    // Adds count samples of this voice to both arrays.
    void render (float* left, float* right, int count) noexcept;

    // Displays: any thread.
    int getNote() const noexcept { return note.load (std::memory_order_relaxed); }

private:
    double nextRandom() noexcept;
    void startPhases() noexcept;

    std::atomic<const float*> wavetable { nullptr };
    std::atomic<int> unisonVoices { 1 };
    std::atomic<double> detuneCents { 25.0 };
    std::atomic<double> randomPhase { 1.0 };
    std::atomic<double> startPhase { 0.0 };
    std::atomic<double> tuningHz { 440.0 };
    std::atomic<std::uint32_t> fixedSeed { 0 };
    static constexpr double stereoSpread = 1.0; // the unison pan width; no control changes it

    // Audio thread.
    std::atomic<int> note { 60 };
    double phases[maxUnison] {};
    std::uint32_t rngState = 1;
};
