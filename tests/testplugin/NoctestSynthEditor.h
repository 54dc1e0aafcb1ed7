#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A small editor, enough for the host to place and show it; tests may ask
// for another size, and for a view that ignores the host's scale or rounds
// it down to zoom steps, as some instruments do.
class NoctestSynthEditor : public juce::AudioProcessorEditor
{
public:
    explicit NoctestSynthEditor (juce::AudioProcessor&);

    void paint (juce::Graphics&) override;
    void setScaleFactor (float newScale) override;
};
