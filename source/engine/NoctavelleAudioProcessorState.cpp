/*
 * Saves nothing and restores nothing; the host's state data is ignored.
 */
#include "engine/NoctavelleAudioProcessor.h"

void NoctavelleAudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void NoctavelleAudioProcessor::setStateInformation (const void*, int) {}
