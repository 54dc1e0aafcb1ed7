#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "instruments/ChannelOnePool.h"
#include "instruments/SampleData.h"
#include "instruments/SamplerVoice.h"

// The built-in one-sample MPE sampler. MIDI channels 2..15 drive voices 0..13,
// channel 16 an extra voice (the editor's previews); channel 1 plays the same
// 14 voices as a pool, as the synthesizer does, so the sampler also sounds in
// the single-channel pitch-wheel output mode.
//
// The sample crosses from the message thread to the audio thread through an
// atomic pointer. A replaced sample is never freed on the audio thread: it is
// retired, and the message thread frees it as soon as the audio thread is not
// reading it. The audio thread announces the sample it reads during a block
// (sampleInUse) and checks that it is still current after announcing it, so
// a retired sample that is not announced can be freed at once, also when no
// audio runs at all.
class BuiltInSampler
{
public:
    static constexpr int numMemberVoices = 14;

    BuiltInSampler();
    ~BuiltInSampler();
    BuiltInSampler (const BuiltInSampler&) = delete;
    BuiltInSampler& operator= (const BuiltInSampler&) = delete;

    // Audio thread: replaces the buffer's contents with one block of sound.
    void renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    // Silences every voice at once and sets the output rate. Not concurrent
    // with renderBlock.
    void setSampleRate (double newRate) noexcept;

    //==============================================================================
    // Message thread: the sample.

    // Decodes the file and makes it the current sample; silent on failure,
    // which leaves the current sample in place.
    void loadSampleFile (const juce::String& path);

    // Makes a decoded sample current (what loadSampleFile does after decoding).
    void setSample (std::unique_ptr<SampleData> sample);

    juce::String getSampleName() const;
    bool hasSample() const noexcept { return sampleLoaded.load(); }

    // The current sample, for the page to draw and edit; null when none.
    SampleData* getCurrentSample() const noexcept { return currentSample.load(); }

    void setLoopMode (int mode) noexcept;
    void setLoopPoints (int start, int end) noexcept;
    void setPlayRange (int start, int end) noexcept;
    void setRootNote (int note) noexcept;

    // Frees every retired sample the audio thread is not reading. Called after
    // each load, by the page's timer and before destruction.
    void freeRetiredSamples();
    int getNumRetiredSamples() const noexcept { return (int) retiredSamples.size(); }

    // Retires the current sample too (no sample afterwards) and frees what it can.
    void freeAllSamples();

    //==============================================================================
    // Settings: any thread. Each writes the engine's copy and every voice.
    void setHermite (bool on) noexcept;
    void setOctave (int octaves) noexcept;
    void setSemitones (int semis) noexcept;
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

    bool isHermite() const noexcept { return hermite.load (std::memory_order_relaxed); }
    int getOctave() const noexcept { return octave.load (std::memory_order_relaxed); }
    int getSemitones() const noexcept { return semitones.load (std::memory_order_relaxed); }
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
    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }

    // Voices 0..13 for channels 2..15; index 14 is the channel-16 voice.
    const SamplerVoice& getVoice (int index) const noexcept;

private:
    template <typename Fn>
    void forEachVoice (Fn&& fn) noexcept
    {
        for (auto& v : voices)
            fn (v);
        fn (extraVoice);
    }

    SampleData* acquireCurrentSample() noexcept;
    void retire (SampleData* sample);
    void renderVoices (juce::AudioBuffer<float>& buffer, int start, int end, const SamplePlayback& s) noexcept;
    void applyMessage (const juce::MidiMessage& message, const SamplePlayback& s) noexcept;
    void applyChannelOne (const juce::MidiMessage& message, const SamplePlayback& s) noexcept;
    void applyMemberChannel (SamplerVoice& voice, const juce::MidiMessage& message, const SamplePlayback& s) noexcept;
    void applyOutputGain (juce::AudioBuffer<float>& buffer) noexcept;

    std::atomic<SampleData*> currentSample { nullptr };
    std::atomic<SampleData*> sampleInUse { nullptr };
    std::atomic<bool> sampleLoaded { false };
    std::vector<std::unique_ptr<SampleData>> retiredSamples; // message thread only

    std::array<SamplerVoice, numMemberVoices> voices;
    SamplerVoice extraVoice;

    std::atomic<bool> hermite { true };
    std::atomic<int> octave { 0 };
    std::atomic<int> semitones { 0 };
    std::atomic<float> levelDb { 0.0f };
    std::atomic<float> targetGain { 1.0f };
    float currentGain = 1.0f;
    std::atomic<double> attack { 0.005 };
    std::atomic<double> hold { 0.0 };
    std::atomic<double> decay { 0.1 };
    std::atomic<double> sustain { 1.0 };
    std::atomic<double> release { 0.05 };
    std::atomic<bool> filterEnabled { true };
    std::atomic<int> filterType { 1 };
    std::atomic<double> cutoff { 20000.0 };
    std::atomic<double> resonance { 0.0 };

    std::atomic<double> sampleRate { 44100.0 }; // read by the pages
    ChannelOnePool pool;
};
