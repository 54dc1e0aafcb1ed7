/*
 * Clears the block's audio and MIDI, so the host receives silence and no events.
 */
#include "engine/NoctavelleAudioProcessor.h"

void NoctavelleAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}
