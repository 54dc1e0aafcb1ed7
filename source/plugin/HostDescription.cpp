/*
 * Names the loading host, and maps both the standalone program and the wrapper's "Unknown" answer
 * to the one label "Unknown DAW".
 */
#include "plugin/HostDescription.h"

#include <juce_audio_processors/juce_audio_processors.h>

juce::String describePluginHost()
{
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        return "Unknown DAW";

    const juce::String description = juce::PluginHostType().getHostDescription();
    return description == "Unknown" ? juce::String ("Unknown DAW") : description;
}
