#include "hosting/SubBlockInstrument.h"

// The graph sizes the node's buffer from these buses, so the instrument
// gets the channel count it was prepared for.
juce::AudioProcessor::BusesProperties SubBlockInstrument::busesOf (const juce::AudioProcessor& processor)
{
    BusesProperties buses;
    for (const bool isInput : { true, false })
        for (int i = 0; i < processor.getBusCount (isInput); ++i)
            if (const auto* bus = processor.getBus (isInput, i))
                buses.addBus (isInput, bus->getName(), bus->getLastEnabledLayout(), bus->isEnabled());
    return buses;
}

SubBlockInstrument::SubBlockInstrument (std::unique_ptr<juce::AudioPluginInstance> instrumentToRun)
    : AudioProcessor (busesOf (*instrumentToRun)),
      instrument (std::move (instrumentToRun))
{
}

SubBlockInstrument::~SubBlockInstrument()
{
    instrument->setPlayHead (nullptr);
}

void SubBlockInstrument::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Sub-blocks are never longer than the block the graph hands over.
    instrument->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instrument->prepareToPlay (sampleRate, maximumBlockSize);
    instrument->setPlayHead (&playHead);
    splitter.reset();
}

void SubBlockInstrument::releaseResources()
{
    instrument->releaseResources();
    splitter.reset();
}

void SubBlockInstrument::reset()
{
    instrument->reset();
    splitter.reset();
}

void SubBlockInstrument::setNonRealtime (bool isNonRealtime) noexcept
{
    AudioProcessor::setNonRealtime (isNonRealtime);
    instrument->setNonRealtime (isNonRealtime);
}

void SubBlockInstrument::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    const int numSamples = audio.getNumSamples();
    if (numSamples <= 0)
        return;

    // The host's position is that of the whole block; a later stretch of it
    // starts further on.
    const int stretchStart = blockMidi != nullptr ? blockOffset : 0;
    playHead.beginBlock (getPlayHead(), getSampleRate());

    const auto& source = blockMidi != nullptr ? *blockMidi : midi;
    splitter.split (source, stretchStart, numSamples, [this, &audio, stretchStart] (int start, int length, juce::MidiBuffer& part) {
        playHead.setOffset (stretchStart + start);
        processSubBlock (audio, start, length, part);
    });
    blockOffset += numSamples;

    // What the instrument sends is not routed anywhere.
    midi.clear();
}

void SubBlockInstrument::processSubBlock (juce::AudioBuffer<float>& audio, int start, int length, juce::MidiBuffer& midi)
{
    // A view of the block's own channels: no copy, no allocation.
    juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);

    // Nothing else suspends the instrument; graph edits keep the audio
    // thread out of the graph as a whole.
    if (instrument->isSuspended())
        view.clear();
    else
        instrument->processBlock (view, midi);
}

const juce::String SubBlockInstrument::getName() const
{
    return instrument->getName();
}

double SubBlockInstrument::getTailLengthSeconds() const
{
    return instrument->getTailLengthSeconds();
}

bool SubBlockInstrument::acceptsMidi() const
{
    return instrument->acceptsMidi();
}

bool SubBlockInstrument::producesMidi() const
{
    return instrument->producesMidi();
}

bool SubBlockInstrument::isMidiEffect() const
{
    return instrument->isMidiEffect();
}
