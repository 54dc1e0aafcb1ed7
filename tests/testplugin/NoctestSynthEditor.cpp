#include "NoctestSynthEditor.h"

#include <cmath>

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

// "NOCTEST_EDITOR_SCALING=ignore": the view keeps its size whatever scale
// the host asks for; "=steps": it zooms in quarter steps, rounding down.
juce::String scaling()
{
    return juce::SystemStats::getEnvironmentVariable ("NOCTEST_EDITOR_SCALING", {});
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

void NoctestSynthEditor::setScaleFactor (float newScale)
{
    const auto how = scaling();
    if (how == "ignore")
        return;
    if (how == "steps")
        newScale = juce::jmax (0.25f, std::floor (newScale * 4.0f + 0.001f) / 4.0f);
    AudioProcessorEditor::setScaleFactor (newScale);
}
