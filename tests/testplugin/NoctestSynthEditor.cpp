#include "NoctestSynthEditor.h"

namespace
{
// The host tests ask for a large editor through the environment
// ("NOCTEST_EDITOR_SIZE=1400x820"): the instrument runs in their process.
juce::Point<int> requestedSize()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("NOCTEST_EDITOR_SIZE", {});
    const int w = text.upToFirstOccurrenceOf ("x", false, false).getIntValue();
    const int h = text.fromFirstOccurrenceOf ("x", false, false).getIntValue();
    if (w > 0 && h > 0)
        return { w, h };
    return { 240, 120 };
}
} // namespace

NoctestSynthEditor::NoctestSynthEditor (juce::AudioProcessor& p)
    : AudioProcessorEditor (p)
{
    const auto size = requestedSize();
    setSize (size.x, size.y);
}

void NoctestSynthEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkslategrey);
    g.setColour (juce::Colours::white);
    g.drawText (getAudioProcessor()->getName(), getLocalBounds(), juce::Justification::centred);
}
