#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/SymbolFallback.h"

class NoctavelleAudioProcessor;

// The program's window onto the processor.
class NoctavelleAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit NoctavelleAudioProcessorEditor (NoctavelleAudioProcessor&);
    ~NoctavelleAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    juce::SharedResourcePointer<SymbolFallback> symbolFallback;
    NoctavelleAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoctavelleAudioProcessorEditor)
};
