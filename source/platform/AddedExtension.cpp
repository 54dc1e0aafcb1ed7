#include "platform/AddedExtension.h"

juce::File withExtensionAdded (const juce::File& chosen, const juce::String& extension)
{
    return extension.isEmpty() || chosen.hasFileExtension (extension) ? chosen : chosen.withFileExtension (extension);
}
