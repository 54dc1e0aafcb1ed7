#include "engine/StateBinary.h"

#include <juce_audio_processors/juce_audio_processors.h>

const char* const stateRootTag = "Noctavelle";

bool isStateRootTag (const juce::String& tagName) noexcept
{
    return tagName == stateRootTag || tagName == "Vorelane";
}

void writeStateBinary (const juce::XmlElement& root, juce::MemoryBlock& destData)
{
    // The framework's wrapper writes exactly the bytes stored states and
    // sketch files hold, so it is used as it stands.
    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

std::unique_ptr<juce::XmlElement> readStateBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return nullptr;

    auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! isStateRootTag (xml->getTagName()))
        return nullptr;

    return xml;
}
