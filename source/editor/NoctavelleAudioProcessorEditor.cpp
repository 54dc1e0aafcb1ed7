#include "editor/NoctavelleAudioProcessorEditor.h"

#include "engine/NoctavelleAudioProcessor.h"

NoctavelleAudioProcessorEditor::NoctavelleAudioProcessorEditor (NoctavelleAudioProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    setResizable (true, true);
    setResizeLimits (600, 400, 2000, 1200);
    setSize (1200, 750);
}

NoctavelleAudioProcessorEditor::~NoctavelleAudioProcessorEditor() = default;

void NoctavelleAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0f1117));
    g.setColour (juce::Colours::white);
    g.setFont (24.0f);
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
