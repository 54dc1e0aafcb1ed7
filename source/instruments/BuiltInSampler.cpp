/*
 * Plays a loaded sample through the voices that BuiltInInstrument shares with the synthesizer. The
 * message thread swaps samples in through the atomic currentSample and keeps each replaced one in
 * retiredSamples. A retired sample is freed only once the audio thread no longer announces it in
 * sampleInUse. Each block first announces and takes the current sample, renders every voice with
 * it between MIDI events, then clears the announcement and applies the smoothed, tanh-limited
 * output gain.
 */
#include "instruments/BuiltInSampler.h"

#include <algorithm>
#include <cmath>

#include "instruments/SampleFileLoader.h"

BuiltInSampler::BuiltInSampler()
    : BuiltInInstrument (0.0f, 1.0)
{
}

BuiltInSampler::~BuiltInSampler()
{
    // No audio runs any more: everything can go.
    retiredSamples.clear();
    // With no block running, the current sample can be deleted directly instead of retired.
    delete currentSample.exchange (nullptr);
}

//==============================================================================
void BuiltInSampler::setSample (std::unique_ptr<SampleData> sample)
{
    // A null sample leaves the current one playing.
    if (sample == nullptr)
        return;

    // The old sample is retired rather than deleted, because a block may still be reading it.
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
    // Only a retired sample equal to inUse survives, and a later call frees it; when inUse is
    // null, every retired sample goes.
    retiredSamples.erase (std::remove_if (retiredSamples.begin(), retiredSamples.end(),
                                          [inUse] (const std::unique_ptr<SampleData>& s)
                                          { return s.get() != inUse; }),
                          retiredSamples.end());
}

void BuiltInSampler::freeAllSamples()
{
    // Blocks after this one get a null sample.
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
    // Turning looping on over an empty or inverted loop makes it span the whole sample: with
    // length 1000, start 500 and end 500, the loop becomes 0..1000.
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

    // Start is kept in 0..length-1 and end in start+1..length. With length 1000, start 1200 and
    // end 50, this gives 999 and 1000.
    start = std::max (std::min (start, s->length - 1), 0);
    s->loopStart.store (start, std::memory_order_relaxed);
    s->loopEnd.store (std::max (start + 1, std::min (end, s->length)), std::memory_order_relaxed);
}

void BuiltInSampler::setPlayRange (int start, int end) noexcept
{
    auto* s = currentSample.load();
    if (s == nullptr)
        return;

    // Same rule as the loop points, so the play range always holds at least one sample.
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
    // The sampler keeps its own copy, and every voice, including the channel-16 voice, gets the
    // setting.
    forEachVoice ([on] (SamplerVoice& v) { v.setHermite (on); });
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
        // This repeats until currentSample stays unchanged across the announcement, so the
        // returned pointer is the one announced.
        sampleInUse.store (s);
        SampleData* again = currentSample.load();
        if (again == s)
            return s;
        s = again;
    }
}

void BuiltInSampler::renderBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                  const juce::MidiBuffer* outside) noexcept
{
    // Clearing comes first: voices add into the buffer, and an early return leaves silence.
    buffer.clear();

    // Rendering writes channels 0 and 1.
    if (buffer.getNumChannels() < 2 || buffer.getNumSamples() <= 0)
        return;

    // The playback is made once, so every voice and note-on in this block uses the same sample.
    const SamplePlayback playback = SamplePlayback::fromSample (acquireCurrentSample());

    renderSplitAtEvents (buffer, midi, outside,
                         [&playback] (SamplerVoice& v, float* left, float* right, int count)
                         { v.render (left, right, count, playback); },
                         [this, &playback] (const juce::MidiMessage& m) { applyMessage (m, playback); });

    // From here on, freeRetiredSamples may free this block's sample. The gain stage after this
    // reads only the buffer.
    sampleInUse.store (nullptr);
    // tanh keeps each scaled sample within -1..1.
    applyOutputGain (buffer, [] (float x) { return std::tanh (x); });
}

//==============================================================================
// Channel 1 is served like the synthesizer's pool, so the sampler also sounds
// when the sketch plays as single-channel pitch-wheel MIDI.
void BuiltInSampler::applyMessage (const juce::MidiMessage& message, const SamplePlayback& s) noexcept
{
    const int channel = message.getChannel();
    // Channel-1 notes take a voice from the pool and sound with this block's sample.
    if (channel == 1)
        applyChannelOne (message, [&s] (SamplerVoice& v, const juce::MidiMessage& m)
                         { v.noteOn (m.getNoteNumber(), m.getVelocity(), s); });
    else if (auto* voice = voiceForChannel (channel))
        applyMemberChannel (*voice, message, s);
}

void BuiltInSampler::applyMemberChannel (SamplerVoice& voice, const juce::MidiMessage& m,
                                         const SamplePlayback& s) noexcept
{
    if (m.isNoteOn())
        voice.noteOn (m.getNoteNumber(), m.getVelocity(), s);
    else if (m.isNoteOff())
        voice.startRelease();
    else if (m.isPitchWheel())
        voice.setBend (memberChannelBend (m));
    else if (m.isChannelPressure())
        voice.setPressure (m.getChannelPressureValue() / 127.0);
    else if (m.isController() && applyMemberBendRange (voice, m))
        return;
}
