#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

#include "instruments/BuiltInInstrument.h"
#include "instruments/SynthVoice.h"
#include "instruments/SynthWavetables.h"

// The built-in MPE wavetable synthesizer. MIDI channels 2..15 drive voices
// 0..13 one to one (pitch bend ±48 semitones, channel pressure), channel 16
// drives an extra voice (the editor's previews), and channel 1 plays the same
// 14 voices as a pool (pitch-wheel output mode).
//
// Setters may run on any thread (the page, the state reader, host automation);
// the shared ones (transposition, level, envelope, filter) come from
// BuiltInInstrument.
class BuiltInSynth : public BuiltInInstrument<SynthVoice>
{
public:
    BuiltInSynth();

    // Audio thread: replaces the buffer's contents with one block of sound,
    // from the sketch's MIDI and the outside input's (null for none). The
    // MIDI events are applied at their sample positions.
    void renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                      const juce::MidiBuffer* outside = nullptr) noexcept;

    // Silences every voice at once and sets the output rate. Not concurrent
    // with renderBlock (prepare-to-play, or the export around its render).
    void setSampleRate (double newRate) noexcept;

    const float* wavetableFor (int w) const noexcept { return wavetables.tableFor (w); }

    void setWaveform (int waveform) noexcept;
    void setUnisonVoices (int count) noexcept;
    void setDetune (double cents) noexcept;
    void setDrive (double amount) noexcept;
    void setRandomPhase (double amount) noexcept;
    void setPhase (double phase) noexcept;
    void setTuning (double hz) noexcept;

    // Test mode: the voices' random start phases come from fixed seeds
    // derived from this one, so renders are reproducible. 0 turns it off.
    // Call it before rendering, not while a block renders.
    void setFixedRandomSeed (std::uint32_t seed) noexcept;

    int getWaveform() const noexcept { return waveform.load (std::memory_order_relaxed); }
    int getUnisonVoices() const noexcept { return unisonVoices.load (std::memory_order_relaxed); }
    double getDetune() const noexcept { return detuneCents.load (std::memory_order_relaxed); }
    double getDrive() const noexcept { return drive.load (std::memory_order_relaxed); }
    double getRandomPhase() const noexcept { return randomPhase.load (std::memory_order_relaxed); }
    double getPhase() const noexcept { return startPhase.load (std::memory_order_relaxed); }
    double getTuning() const noexcept { return tuningHz.load (std::memory_order_relaxed); }
    double getStereoSpread() const noexcept { return 1.0; }

    // Non-zero while a voice holds that note; read by the editor to light the
    // roll's keyboard strip.
    bool isKeyHeld (int noteNumber) const noexcept;

private:
    void applyMessage (const juce::MidiMessage& message) noexcept;
    void applyMemberChannel (SynthVoice& voice, const juce::MidiMessage& message) noexcept;
    void publishHeldKeys() noexcept;

    SynthWavetables wavetables;

    std::atomic<int> waveform { 0 };
    std::atomic<int> unisonVoices { 1 };
    std::atomic<double> detuneCents { 25.0 };
    std::atomic<double> randomPhase { 1.0 };
    std::atomic<double> startPhase { 0.0 };
    std::atomic<double> tuningHz { 440.0 };
    std::atomic<double> drive { 0.0 };

    std::array<std::atomic<std::uint8_t>, 128> heldKeys {};
};
