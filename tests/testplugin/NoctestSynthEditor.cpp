#include "NoctestSynthEditor.h"

NoctestSynthEditor::NoctestSynthEditor (juce::AudioProcessor& p)
    : AudioProcessorEditor (p)
{
    setSize (240, 120);
}

void NoctestSynthEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkslategrey);
    g.setColour (juce::Colours::white);
    g.drawText (getAudioProcessor()->getName(), getLocalBounds(), juce::Justification::centred);
}
