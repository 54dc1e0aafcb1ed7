/*
 * Implements a stereo sine instrument for host tests. It records every MIDI event it is given,
 * with block index, position in the block and a running sample clock. processBlock splits each
 * block at every event's position, so a note starts on its exact sample. Pitch follows each
 * channel's pitch wheel and its RPN 0 bend range; an MPE zone configuration gives member channels
 * a range of 48. The record, guarded by a spin lock, is saved with an echo of any foreign state
 * under the "NTS2" tag, and it can be read back from the saved state.
 */
#include "NoctestSynthProcessor.h"

#include "NoctestSynthEditor.h"

NoctestSynthProcessor::NoctestSynthProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // Adds four parameters, each 0 to 1 with default 0.5, with IDs that are the lower-cased names.
    for (auto name : { "Alpha", "Beta", "Gamma", "Delta" })
        addParameter (new juce::AudioParameterFloat (juce::ParameterID { juce::String (name).toLowerCase(), 1 },
                                                     name, 0.0f, 1.0f, 0.5f));
    // While fewer than maxEvents are held, adding to the record on the audio thread does not
    // allocate.
    events.reserve (maxEvents);
    // 8192 is the pitch wheel's centre, and 2 semitones is the default bend range for every
    // channel.
    bends.fill (8192);
    bendRanges.fill (2);
}

// "NOCTEST_SILENT=1": the instrument takes every note and sounds none, as
// one turned all the way down does; read when the host prepares it.
void NoctestSynthProcessor::prepareToPlay (double sampleRate, int)
{
    rate = sampleRate;
    // Read only here, so a change takes effect the next time the host prepares the instrument.
    silent = juce::SystemStats::getEnvironmentVariable ("NOCTEST_SILENT", {}) == "1";
}

// "NOCTEST_NO_EDITOR=1": the instrument offers no editor, as many a small
// synth does; read whenever the host asks.
bool NoctestSynthProcessor::hasEditor() const
{
    return juce::SystemStats::getEnvironmentVariable ("NOCTEST_NO_EDITOR", {}) != "1";
}

bool NoctestSynthProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only a stereo main output is accepted, matching the constructor's bus.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void NoctestSynthProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    audio.clear();
    int done = 0;

    for (const auto metadata : midi)
    {
        // The event is recorded with its raw sample position, before the clamp below.
        record (metadata);
        // The clamp keeps the render range inside the buffer, even for an event placed past its
        // end.
        const auto position = juce::jlimit (0, audio.getNumSamples(), metadata.samplePosition);
        // Sound up to this event is rendered with the voices as they were before it.
        renderVoices (audio, done, position);
        done = position;

        const auto message = metadata.getMessage();
        if (message.isNoteOn())
            startVoice (message.getChannel(), message.getNoteNumber(), message.getFloatVelocity());
        else if (message.isNoteOff())
            stopVoice (message.getChannel(), message.getNoteNumber());
        else
            follow (message);
    }

    renderVoices (audio, done, audio.getNumSamples());
    // Clearing after rendering keeps phases advancing, so silent and audible runs stay in step.
    if (silent)
        audio.clear();
    ++blockIndex;
    // For example, after three blocks of 512 samples, the next block's events carry clock 1536.
    clock += (uint32_t) audio.getNumSamples();
}

void NoctestSynthProcessor::follow (const juce::MidiMessage& message)
{
    const auto channel = message.getChannel();
    juce::MidiRPNMessage parameter;
    if (message.isPitchWheel())
    {
        // Channels are 1 to 16 and index the arrays from 0; the wheel value is 0 to 16383.
        bends[(size_t) channel - 1] = message.getPitchWheelValue();
    }
    else if (message.isController()
             && rpn.parseControllerMessage (channel, message.getControllerNumber(), message.getControllerValue(), parameter)
             && ! parameter.isNRPN)
    {
        // An MPE zone gives its member channels the default range of 48.
        if (parameter.parameterNumber == 6 && channel == 1)
            for (int c = 2; c <= 1 + juce::jlimit (0, 15, parameter.value); ++c)
                bendRanges[(size_t) c - 1] = 48;
        else if (parameter.parameterNumber == 0)
            bendRanges[(size_t) channel - 1] = parameter.value;
    }
    else
    {
        // Other messages leave pitch unchanged, so no voice is retuned.
        return;
    }

    // A bend or range change retunes every sounding voice on that channel at once.
    for (auto& v : voices)
        if (v.note >= 0 && v.channel == channel)
            tune (v);
}

void NoctestSynthProcessor::tune (Voice& voice) const
{
    const auto c = (size_t) voice.channel - 1;
    // Example: wheel 12288 with range 2 gives (4096 / 8192) × 2 = 1 semitone up. Note 69 then
    // sounds one semitone above 440 Hz.
    const auto pitch = voice.note + (bends[c] - 8192) / 8192.0 * bendRanges[c];
    // The step is the phase advance per sample at the current rate.
    voice.step = juce::MathConstants<double>::twoPi * 440.0 * std::pow (2.0, (pitch - 69.0) / 12.0) / rate;
}

void NoctestSynthProcessor::record (const juce::MidiMessageMetadata& metadata)
{
    Event e;
    e.block = blockIndex;
    e.position = (uint32_t) metadata.samplePosition;
    e.clock = clock;
    // At most three bytes are kept, so longer messages are cut short.
    e.size = (uint8_t) juce::jmin (metadata.numBytes, 3);
    std::copy (metadata.data, metadata.data + e.size, e.bytes.begin());

    // The lock guards against getStateInformation reading the record from another thread. Events
    // beyond maxEvents are dropped.
    const juce::SpinLock::ScopedLockType lock (recordLock);
    if (events.size() < maxEvents)
        events.push_back (e);
}

void NoctestSynthProcessor::startVoice (int channel, int note, float velocity)
{
    for (auto& v : voices)
    {
        // The first free voice takes the note; when all are busy, the note is not sounded.
        if (v.note >= 0)
            continue;
        // Phase and step start at zero and the level is 0.2 times velocity; tune then sets the
        // step.
        v = { channel, note, 0.0, 0.0, 0.2f * velocity };
        tune (v);
        return;
    }
}

void NoctestSynthProcessor::stopVoice (int channel, int note)
{
    // Every voice holding this channel and note is released.
    for (auto& v : voices)
        if (v.channel == channel && v.note == note)
            v.note = -1;
}

void NoctestSynthProcessor::renderVoices (juce::AudioBuffer<float>& audio, int start, int end)
{
    for (auto& v : voices)
    {
        if (v.note < 0)
            continue;
        for (int i = start; i < end; ++i)
        {
            // Each voice adds the same sample to every output channel.
            const auto s = v.level * (float) std::sin (v.phase);
            v.phase += v.step;
            for (int c = 0; c < audio.getNumChannels(); ++c)
                audio.addSample (c, i, s);
        }
    }
}

void NoctestSynthProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream out (destData, false);
    // The layout is: tag; echo length and bytes; event count; then per event block, position and
    // clock as ints, a size byte and always three data bytes.
    out.write ("NTS2", 4);
    out.writeInt ((int) echo.getSize());
    out.write (echo.getData(), echo.getSize());

    const juce::SpinLock::ScopedLockType lock (recordLock);
    out.writeInt ((int) events.size());
    for (const auto& e : events)
    {
        out.writeInt ((int) e.block);
        out.writeInt ((int) e.position);
        out.writeInt ((int) e.clock);
        out.writeByte ((char) e.size);
        out.write (e.bytes.data(), 3);
    }
}

void NoctestSynthProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::MemoryInputStream in (data, (size_t) sizeInBytes, false);
    char magic[4] {};
    // State without the tag is treated as a foreign block.
    const bool ours = in.read (magic, 4) == 4 && std::memcmp (magic, "NTS2", 4) == 0;

    if (! ours)
    {
        // A foreign block is kept as it is and given back inside our own state.
        echo.replaceAll (data, (size_t) sizeInBytes);
        // A foreign state also starts a fresh record.
        const juce::SpinLock::ScopedLockType lock (recordLock);
        events.clear();
        return;
    }

    // Our own state: echo and record come back exactly as they were saved.
    juce::MemoryBlock newEcho;
    in.readIntoMemoryBlock (newEcho, (ssize_t) in.readInt());
    std::vector<Event> newEvents;
    // Stopping when the stream runs dry keeps a truncated state from reading past its end.
    for (int i = 0, n = in.readInt(); i < n && ! in.isExhausted(); ++i)
    {
        Event e;
        e.block = (uint32_t) in.readInt();
        e.position = (uint32_t) in.readInt();
        e.clock = (uint32_t) in.readInt();
        e.size = (uint8_t) in.readByte();
        in.read (e.bytes.data(), 3);
        newEvents.push_back (e);
    }

    echo = newEcho;
    // Reserving here keeps the audio thread from allocating later.
    newEvents.reserve (maxEvents);
    const juce::SpinLock::ScopedLockType lock (recordLock);
    // The lock is declared after `newEvents`, so it is released before the old record, now held in
    // `newEvents`, is freed.
    events.swap (newEvents);
}

juce::AudioProcessorEditor* NoctestSynthProcessor::createEditor()
{
    return new NoctestSynthEditor (*this);
}

// The framework's entry point that creates each instance of the instrument.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NoctestSynthProcessor();
}
