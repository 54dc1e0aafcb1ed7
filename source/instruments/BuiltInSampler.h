#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "instruments/BuiltInInstrument.h"
#include "instruments/SampleData.h"
#include "instruments/SampleFileLoader.h"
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
//
// The settings it shares with the synthesizer (transposition, level,
// envelope, filter) come from BuiltInInstrument.
class BuiltInSampler : public BuiltInInstrument<SamplerVoice>
{
public:
    BuiltInSampler();
    ~BuiltInSampler();

    // Audio thread: replaces the buffer's contents with one block of sound,
    // from the sketch's MIDI and the outside input's (null for none).
    void renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                      const juce::MidiBuffer* outside = nullptr) noexcept;

    //==============================================================================
    // Message thread: the sample.

    // Makes a decoded sample current (SampleFileLoader decodes one off the
    // message thread); nothing for null, which keeps the current sample.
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
    bool isHermite() const noexcept { return hermite.load (std::memory_order_relaxed); }

private:
    SampleData* acquireCurrentSample() noexcept;
    void retire (SampleData* sample);
    void applyMessage (const juce::MidiMessage& message, const SamplePlayback& s) noexcept;
    void applyMemberChannel (SamplerVoice& voice, const juce::MidiMessage& message, const SamplePlayback& s) noexcept;

    std::atomic<SampleData*> currentSample { nullptr };
    std::atomic<SampleData*> sampleInUse { nullptr };
    std::atomic<bool> sampleLoaded { false };
    std::vector<std::unique_ptr<SampleData>> retiredSamples; // message thread only

    std::atomic<bool> hermite { true };
};
