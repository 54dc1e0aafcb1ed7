#include "instruments/BuiltInSampler.h"

#include <algorithm>
#include <cmath>

#include "instruments/SampleFileLoader.h"

namespace
{
constexpr double memberBendRange = 48.0;
constexpr float gainSmoothing = 0.0049999952f; // 1 - 0.995 in single precision

float gainForLevel (float dB) noexcept
{
    return dB <= -59.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}
} // namespace

BuiltInSampler::BuiltInSampler()
{
    forEachVoice ([this] (SamplerVoice& v)
    {
        auto& f = v.getFilter();
        f.setEnabled (true);
        f.setType (1);
        f.setCutoff (20000.0);
        f.setResonance (0.0);
        f.setDrive (0.0);
        v.reset (sampleRate.load());
    });
}

BuiltInSampler::~BuiltInSampler()
{
    // No audio runs any more: everything can go.
    retiredSamples.clear();
    delete currentSample.exchange (nullptr);
}

const SamplerVoice& BuiltInSampler::getVoice (int index) const noexcept
{
    return (index >= 0 && index < numMemberVoices) ? voices[(size_t) index] : extraVoice;
}

void BuiltInSampler::setSampleRate (double newRate) noexcept
{
    sampleRate.store (newRate, std::memory_order_relaxed);
    forEachVoice ([newRate] (SamplerVoice& v) { v.reset (newRate); });
}

//==============================================================================
void BuiltInSampler::loadSampleFile (const juce::String& path)
{
    if (auto sample = SampleFileLoader::load (path))
        setSample (std::move (sample));
}

void BuiltInSampler::setSample (std::unique_ptr<SampleData> sample)
{
    if (sample == nullptr)
        return;

    retire (currentSample.exchange (sample.release()));
    sampleLoaded.store (true);
    freeRetiredSamples();
}

void BuiltInSampler::retire (SampleData* sample)
{
    if (sample != nullptr)
        retiredSamples.emplace_back (sample);
}

void BuiltInSampler::freeRetiredSamples()
{
    // A sample retired before this load of sampleInUse can only be announced
    // by a block that has not yet re-checked currentSample; that block sees the
    // new pointer and announces it instead, so nothing freed here is read.
    const SampleData* inUse = sampleInUse.load();
    retiredSamples.erase (std::remove_if (retiredSamples.begin(), retiredSamples.end(),
                                          [inUse] (const std::unique_ptr<SampleData>& s)
                                          { return s.get() != inUse; }),
                          retiredSamples.end());
}

void BuiltInSampler::freeAllSamples()
{
    retire (currentSample.exchange (nullptr));
    freeRetiredSamples();
}

juce::String BuiltInSampler::getSampleName() const
{
    const auto* s = currentSample.load();
    return s != nullptr ? s->name : juce::String();
}

void BuiltInSampler::setLoopMode (int mode) noexcept
{
    auto* s = currentSample.load();
    if (s == nullptr)
        return;

    s->loopMode.store (mode, std::memory_order_relaxed);
    if (mode != 0 && s->loopStart.load (std::memory_order_relaxed) >= s->loopEnd.load (std::memory_order_relaxed))
    {
        s->loopStart.store (0, std::memory_order_relaxed);
        s->loopEnd.store (s->length, std::memory_order_relaxed);
    }
}

void BuiltInSampler::setLoopPoints (int start, int end) noexcept
{
    auto* s = currentSample.load();
    if (s == nullptr)
        return;

    start = std::max (std::min (start, s->length - 1), 0);
    s->loopStart.store (start, std::memory_order_relaxed);
    s->loopEnd.store (std::max (start + 1, std::min (end, s->length)), std::memory_order_relaxed);
}

void BuiltInSampler::setPlayRange (int start, int end) noexcept
{
    auto* s = currentSample.load();
    if (s == nullptr)
        return;

    start = std::max (std::min (start, s->length - 1), 0);
    s->startMarker.store (start, std::memory_order_relaxed);
    s->endMarker.store (std::max (start + 1, std::min (end, s->length)), std::memory_order_relaxed);
}

void BuiltInSampler::setRootNote (int note) noexcept
{
    if (auto* s = currentSample.load())
        s->rootNote.store (std::clamp (note, 0, 127), std::memory_order_relaxed);
}

//==============================================================================
void BuiltInSampler::setHermite (bool on) noexcept
{
    hermite.store (on, std::memory_order_relaxed);
    forEachVoice ([on] (SamplerVoice& v) { v.setHermite (on); });
}

void BuiltInSampler::setOctave (int octaves) noexcept
{
    const int v = std::clamp (octaves, -3, 3);
    octave.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setOctave (v); });
}

void BuiltInSampler::setSemitones (int semis) noexcept
{
    const int v = std::clamp (semis, -24, 24);
    semitones.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setSemitones (v); });
}

void BuiltInSampler::setLevelDb (float dB) noexcept
{
    levelDb.store (dB, std::memory_order_relaxed);
    targetGain.store (gainForLevel (dB), std::memory_order_relaxed);
}

void BuiltInSampler::setAttack (double seconds) noexcept
{
    attack.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setAttack (v); });
}

void BuiltInSampler::setHold (double seconds) noexcept
{
    hold.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setHold (v); });
}

void BuiltInSampler::setDecay (double seconds) noexcept
{
    decay.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setDecay (v); });
}

void BuiltInSampler::setSustain (double level) noexcept
{
    sustain.store (level, std::memory_order_relaxed);
    const double v = std::clamp (level, 0.0, 1.0);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setSustain (v); });
}

void BuiltInSampler::setRelease (double seconds) noexcept
{
    release.store (seconds, std::memory_order_relaxed);
    const double v = std::max (seconds, 0.0);
    forEachVoice ([v] (SamplerVoice& voice) { voice.setRelease (v); });
}

void BuiltInSampler::setFilterEnabled (bool on) noexcept
{
    filterEnabled.store (on, std::memory_order_relaxed);
    forEachVoice ([on] (SamplerVoice& voice) { voice.getFilter().setEnabled (on); });
}

void BuiltInSampler::setFilterType (int type) noexcept
{
    filterType.store (type, std::memory_order_relaxed);
    forEachVoice ([type] (SamplerVoice& voice) { voice.getFilter().setType (type); });
}

void BuiltInSampler::setCutoff (double hz) noexcept
{
    const double v = std::clamp (hz, 20.0, 20000.0);
    cutoff.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SamplerVoice& voice) { voice.getFilter().setCutoff (v); });
}

void BuiltInSampler::setResonance (double amount) noexcept
{
    const double v = std::clamp (amount, 0.0, 1.0);
    resonance.store (v, std::memory_order_relaxed);
    forEachVoice ([v] (SamplerVoice& voice) { voice.getFilter().setResonance (v); });
}

//==============================================================================
// Announces the sample this block reads. After announcing, the pointer is
// checked again: if a load replaced it meanwhile, the message thread may not
// have seen the announcement, so the new sample is taken instead.
SampleData* BuiltInSampler::acquireCurrentSample() noexcept
{
    SampleData* s = currentSample.load();
    for (;;)
    {
        sampleInUse.store (s);
        SampleData* again = currentSample.load();
        if (again == s)
            return s;
        s = again;
    }
}

void BuiltInSampler::renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    buffer.clear();

    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 2 || numSamples <= 0)
        return;

    const SamplePlayback playback = SamplePlayback::fromSample (acquireCurrentSample());

    int done = 0;
    for (const auto metadata : midi)
    {
        const int upTo = std::clamp (metadata.samplePosition, done, numSamples);
        if (upTo > done)
        {
            renderVoices (buffer, done, upTo, playback);
            done = upTo;
        }

        // System messages are skipped before a message object is made: a
        // long SysEx would otherwise allocate on the audio thread.
        if (metadata.numBytes > 0 && metadata.data[0] < 0xf0)
            applyMessage (metadata.getMessage(), playback);
    }

    if (done < numSamples)
        renderVoices (buffer, done, numSamples, playback);

    sampleInUse.store (nullptr);
    applyOutputGain (buffer);
}

void BuiltInSampler::renderVoices (juce::AudioBuffer<float>& buffer, int start, int end,
                                   const SamplePlayback& s) noexcept
{
    float* left = buffer.getWritePointer (0) + start;
    float* right = buffer.getWritePointer (1) + start;
    forEachVoice ([&] (SamplerVoice& v)
    {
        if (v.isActive())
            v.render (left, right, end - start, s);
    });
}

void BuiltInSampler::applyOutputGain (juce::AudioBuffer<float>& buffer) noexcept
{
    const float target = targetGain.load (std::memory_order_relaxed);
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    float gain = currentGain;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        gain += (target - gain) * gainSmoothing;
        left[i] = std::tanh (left[i] * gain);
        right[i] = std::tanh (right[i] * gain);
    }

    currentGain = gain;
}

//==============================================================================
void BuiltInSampler::applyMessage (const juce::MidiMessage& message, const SamplePlayback& s) noexcept
{
    const int channel = message.getChannel();
    if (channel == 1)
        applyChannelOne (message, s);
    else if (channel >= 2 && channel <= 15)
        applyMemberChannel (voices[(size_t) (channel - 2)], message, s);
    else if (channel == 16)
        applyMemberChannel (extraVoice, message, s);
}

// Channel 1 is served like the synthesizer's pool, so the sampler also sounds
// when the sketch plays as single-channel pitch-wheel MIDI.
void BuiltInSampler::applyChannelOne (const juce::MidiMessage& m, const SamplePlayback& s) noexcept
{
    if (m.isNoteOn())
    {
        const int v = pool.chooseVoice ([this] (int k) { return voices[(size_t) k].isActive(); });
        auto& voice = voices[(size_t) v];
        voice.noteOn (m.getNoteNumber(), m.getVelocity(), s);
        voice.setBend (pool.getBend());
        pool.assign (v, m.getNoteNumber());
    }
    else if (m.isNoteOff())
    {
        for (int k = 0; k < numMemberVoices; ++k)
        {
            if (pool.noteAt (k) == m.getNoteNumber() && voices[(size_t) k].isActive())
            {
                voices[(size_t) k].startRelease();
                pool.clear (k);
            }
        }
    }
    else if (m.isPitchWheel())
    {
        const double bend = pool.applyPitchBend (m.getPitchWheelValue());
        for (int k = 0; k < numMemberVoices; ++k)
            if (pool.noteAt (k) >= 0)
                voices[(size_t) k].setBend (bend);
    }
    else if (m.isController())
    {
        if (m.getControllerNumber() == 123)
        {
            for (int k = 0; k < numMemberVoices; ++k)
            {
                if (pool.noteAt (k) >= 0)
                {
                    voices[(size_t) k].startRelease();
                    pool.clear (k);
                }
            }
        }
        else
        {
            pool.applyController (m.getControllerNumber(), m.getControllerValue());
        }
    }
}

void BuiltInSampler::applyMemberChannel (SamplerVoice& voice, const juce::MidiMessage& m,
                                         const SamplePlayback& s) noexcept
{
    if (m.isNoteOn())
        voice.noteOn (m.getNoteNumber(), m.getVelocity(), s);
    else if (m.isNoteOff())
        voice.startRelease();
    else if (m.isPitchWheel())
        voice.setBend ((double) (m.getPitchWheelValue() - 8192) / 8192.0 * memberBendRange);
    else if (m.isChannelPressure())
        voice.setPressure (m.getChannelPressureValue() / 127.0);
}
