#include "platform/AddedExtension.h"

juce::File withExtensionAdded (const juce::File& chosen, const juce::String& extension)
{
    if (extension.isEmpty() || chosen.getFullPathName().isEmpty() || chosen.hasFileExtension (extension))
        return chosen;
    // Appended, never put in place of what follows a dot: in "mix v1.2" the
    // ".2" is part of the name the person typed.
    const auto dotted = extension.startsWithChar ('.') ? extension : "." + extension;
    return juce::File (chosen.getFullPathName() + dotted);
}
