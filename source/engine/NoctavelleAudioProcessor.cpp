/*
 * Builds the processor with one stereo output bus and no input, accepts only that layout, and
 * hands the host silence: processBlock clears the audio buffer, while prepare, release and state
 * saving do nothing.
 */
#include "engine/NoctavelleAudioProcessor.h"

#include "editor/NoctavelleAudioProcessorEditor.h"

NoctavelleAudioProcessor::NoctavelleAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

NoctavelleAudioProcessor::~NoctavelleAudioProcessor() = default;

const juce::String NoctavelleAudioProcessor::getName() const
{
    // The name comes from the JucePlugin_Name macro that the JUCE build configuration defines.
    return JucePlugin_Name;
}

void NoctavelleAudioProcessor::prepareToPlay (double, int) {}

void NoctavelleAudioProcessor::releaseResources() {}

bool NoctavelleAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A layout passes only when it has no input bus and its main output is stereo, matching the
    // single bus the constructor declares.
    return layouts.inputBuses.isEmpty()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void NoctavelleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Clears every channel, so the host receives silence whatever the buffer held.
    buffer.clear();
}

juce::AudioProcessorEditor* NoctavelleAudioProcessor::createEditor()
{
    return new NoctavelleAudioProcessorEditor (*this);
}

void NoctavelleAudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void NoctavelleAudioProcessor::setStateInformation (const void*, int) {}

// The framework's wrappers create the processor through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NoctavelleAudioProcessor();
}
