#include "NoctestSynthProcessor.h"

#include "NoctestSynthEditor.h"

NoctestSynthProcessor::NoctestSynthProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (auto name : { "Alpha", "Beta", "Gamma", "Delta" })
        addParameter (new juce::AudioParameterFloat (juce::ParameterID { juce::String (name).toLowerCase(), 1 },
                                                     name, 0.0f, 1.0f, 0.5f));
    events.reserve (maxEvents);
}

void NoctestSynthProcessor::prepareToPlay (double sampleRate, int)
{
    rate = sampleRate;
}

bool NoctestSynthProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void NoctestSynthProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    audio.clear();
    int done = 0;

    for (const auto metadata : midi)
    {
        record (metadata);
        const auto position = juce::jlimit (0, audio.getNumSamples(), metadata.samplePosition);
        renderVoices (audio, done, position);
        done = position;

        const auto message = metadata.getMessage();
        if (message.isNoteOn())
            startVoice (message.getChannel(), message.getNoteNumber(), message.getFloatVelocity());
        else if (message.isNoteOff())
            stopVoice (message.getChannel(), message.getNoteNumber());
    }

    renderVoices (audio, done, audio.getNumSamples());
    ++blockIndex;
}

void NoctestSynthProcessor::record (const juce::MidiMessageMetadata& metadata)
{
    Event e;
    e.block = blockIndex;
    e.position = (uint32_t) metadata.samplePosition;
    e.size = (uint8_t) juce::jmin (metadata.numBytes, 3);
    std::copy (metadata.data, metadata.data + e.size, e.bytes.begin());

    const juce::SpinLock::ScopedLockType lock (recordLock);
    if (events.size() < maxEvents)
        events.push_back (e);
}

void NoctestSynthProcessor::startVoice (int channel, int note, float velocity)
{
    for (auto& v : voices)
    {
        if (v.note >= 0)
            continue;
        v = { channel, note, 0.0, juce::MathConstants<double>::twoPi * juce::MidiMessage::getMidiNoteInHertz (note) / rate,
              0.2f * velocity };
        return;
    }
}

void NoctestSynthProcessor::stopVoice (int channel, int note)
{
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
    out.write ("NTS1", 4);
    out.writeInt ((int) echo.getSize());
    out.write (echo.getData(), echo.getSize());

    const juce::SpinLock::ScopedLockType lock (recordLock);
    out.writeInt ((int) events.size());
    for (const auto& e : events)
    {
        out.writeInt ((int) e.block);
        out.writeInt ((int) e.position);
        out.writeByte ((char) e.size);
        out.write (e.bytes.data(), 3);
    }
}

void NoctestSynthProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::MemoryInputStream in (data, (size_t) sizeInBytes, false);
    char magic[4] {};
    const bool ours = in.read (magic, 4) == 4 && std::memcmp (magic, "NTS1", 4) == 0;

    if (! ours)
    {
        // A foreign block is kept as it is and given back inside our own state.
        echo.replaceAll (data, (size_t) sizeInBytes);
        const juce::SpinLock::ScopedLockType lock (recordLock);
        events.clear();
        return;
    }

    // Our own state: echo and record come back exactly as they were saved.
    juce::MemoryBlock newEcho;
    in.readIntoMemoryBlock (newEcho, (ssize_t) in.readInt());
    std::vector<Event> newEvents;
    for (int i = 0, n = in.readInt(); i < n && ! in.isExhausted(); ++i)
    {
        Event e;
        e.block = (uint32_t) in.readInt();
        e.position = (uint32_t) in.readInt();
        e.size = (uint8_t) in.readByte();
        in.read (e.bytes.data(), 3);
        newEvents.push_back (e);
    }

    echo = newEcho;
    newEvents.reserve (maxEvents);
    const juce::SpinLock::ScopedLockType lock (recordLock);
    events.swap (newEvents);
}

juce::AudioProcessorEditor* NoctestSynthProcessor::createEditor()
{
    return new NoctestSynthEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NoctestSynthProcessor();
}
