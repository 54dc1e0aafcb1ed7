#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A small fixed-size editor, enough for the host to place and show it.
class NoctestSynthEditor : public juce::AudioProcessorEditor
{
public:
    explicit NoctestSynthEditor (juce::AudioProcessor&);

    void paint (juce::Graphics&) override;
};
