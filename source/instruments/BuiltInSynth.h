#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>

#include "instruments/ChannelOnePool.h"
#include "instruments/SynthVoice.h"
#include "instruments/SynthWavetables.h"

// The built-in MPE wavetable synthesizer. MIDI channels 2..15 drive voices
// 0..13 one to one (pitch bend ±48 semitones, channel pressure), channel 16
// drives an extra voice (the editor's previews), and channel 1 plays the same
// 14 voices as a pool (pitch-wheel output mode).
//
// Setters may run on any thread (the page, the state reader, host automation);
// each writes the engine's copy and every voice, all relaxed atomics, so the
// audio thread never takes a lock and never sees a torn value.
class BuiltInSynth
{
public:
    static constexpr int numMemberVoices = 14;

    BuiltInSynth();
    BuiltInSynth (const BuiltInSynth&) = delete;
    BuiltInSynth& operator= (const BuiltInSynth&) = delete;

    // Audio thread: replaces the buffer's contents with one block of sound.
    // The MIDI events are applied at their sample positions.
    void renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    // Silences every voice at once and sets the output rate. Not concurrent
    // with renderBlock (prepare-to-play, or the export around its render).
    void setSampleRate (double newRate) noexcept;

    const float* wavetableFor (int w) const noexcept { return wavetables.tableFor (w); }

    void setWaveform (int waveform) noexcept;
    void setOctave (int octaves) noexcept;
    void setSemitones (int semis) noexcept;
    void setUnisonVoices (int count) noexcept;
    void setDetune (double cents) noexcept;
    void setLevelDb (float dB) noexcept;
    void setAttack (double seconds) noexcept;
    void setHold (double seconds) noexcept;
    void setDecay (double seconds) noexcept;
    void setSustain (double level) noexcept;
    void setRelease (double seconds) noexcept;
    void setFilterEnabled (bool on) noexcept;
    void setFilterType (int type) noexcept;
    void setCutoff (double hz) noexcept;
    void setResonance (double amount) noexcept;
    void setDrive (double amount) noexcept;
    void setRandomPhase (double amount) noexcept;
    void setPhase (double phase) noexcept;
    void setTuning (double hz) noexcept;

    // Test mode: the voices' random start phases come from fixed seeds
    // derived from this one, so renders are reproducible. 0 turns it off.
    // Call it before rendering, not while a block renders.
    void setFixedRandomSeed (std::uint32_t seed) noexcept;

    int getWaveform() const noexcept { return waveform.load (std::memory_order_relaxed); }
    int getOctave() const noexcept { return octave.load (std::memory_order_relaxed); }
    int getSemitones() const noexcept { return semitones.load (std::memory_order_relaxed); }
    int getUnisonVoices() const noexcept { return unisonVoices.load (std::memory_order_relaxed); }
    double getDetune() const noexcept { return detuneCents.load (std::memory_order_relaxed); }
    float getLevelDb() const noexcept { return levelDb.load (std::memory_order_relaxed); }
    float getTargetGain() const noexcept { return targetGain.load (std::memory_order_relaxed); }
    double getAttack() const noexcept { return attack.load (std::memory_order_relaxed); }
    double getHold() const noexcept { return hold.load (std::memory_order_relaxed); }
    double getDecay() const noexcept { return decay.load (std::memory_order_relaxed); }
    double getSustain() const noexcept { return sustain.load (std::memory_order_relaxed); }
    double getRelease() const noexcept { return release.load (std::memory_order_relaxed); }
    bool isFilterEnabled() const noexcept { return filterEnabled.load (std::memory_order_relaxed); }
    int getFilterType() const noexcept { return filterType.load (std::memory_order_relaxed); }
    double getCutoff() const noexcept { return cutoff.load (std::memory_order_relaxed); }
    double getResonance() const noexcept { return resonance.load (std::memory_order_relaxed); }
    double getDrive() const noexcept { return drive.load (std::memory_order_relaxed); }
    double getRandomPhase() const noexcept { return randomPhase.load (std::memory_order_relaxed); }
    double getPhase() const noexcept { return startPhase.load (std::memory_order_relaxed); }
    double getTuning() const noexcept { return tuningHz.load (std::memory_order_relaxed); }
    double getStereoSpread() const noexcept { return 1.0; }
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }

    // Voices 0..13 for channels 2..15; index 14 is the channel-16 voice.
    const SynthVoice& getVoice (int index) const noexcept;

    // Non-zero while a voice holds that note; read by the editor to light the
    // roll's keyboard strip.
    bool isKeyHeld (int noteNumber) const noexcept;

private:
    template <typename Fn>
    void forEachVoice (Fn&& fn) noexcept
    {
        for (auto& v : voices)
            fn (v);
        fn (extraVoice);
    }

    void renderVoices (juce::AudioBuffer<float>& buffer, int start, int end) noexcept;
    void applyMessage (const juce::MidiMessage& message) noexcept;
    void applyChannelOne (const juce::MidiMessage& message) noexcept;
    void applyMemberChannel (SynthVoice& voice, const juce::MidiMessage& message) noexcept;
    void applyOutputGain (juce::AudioBuffer<float>& buffer) noexcept;
    void publishHeldKeys() noexcept;

    SynthWavetables wavetables;
    std::array<SynthVoice, numMemberVoices> voices;
    SynthVoice extraVoice;

    std::atomic<int> waveform { 0 };
    std::atomic<int> unisonVoices { 1 };
    std::atomic<double> detuneCents { 25.0 };
    std::atomic<double> randomPhase { 1.0 };
    std::atomic<double> startPhase { 0.0 };
    std::atomic<double> tuningHz { 440.0 };
    std::atomic<float> levelDb { -8.0f };
    std::atomic<float> targetGain;
    float currentGain;
    std::atomic<int> octave { 0 };
    std::atomic<int> semitones { 0 };
    std::atomic<double> attack { 0.005 };
    std::atomic<double> hold { 0.0 };
    std::atomic<double> decay { 0.1 };
    std::atomic<double> sustain { 0.7 };
    std::atomic<double> release { 0.05 };
    std::atomic<bool> filterEnabled { true };
    std::atomic<int> filterType { 1 };
    std::atomic<double> cutoff { 20000.0 };
    std::atomic<double> resonance { 0.0 };
    std::atomic<double> drive { 0.0 };

    std::atomic<double> sampleRate { 44100.0 }; // read by the pages
    ChannelOnePool pool;

    std::array<std::atomic<std::uint8_t>, 128> heldKeys {};
};
