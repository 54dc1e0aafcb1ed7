#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A small editor, enough for the host to place and show it; tests may ask
// for another size.
class NoctestSynthEditor : public juce::AudioProcessorEditor
{
public:
    explicit NoctestSynthEditor (juce::AudioProcessor&);

    void paint (juce::Graphics&) override;
};
