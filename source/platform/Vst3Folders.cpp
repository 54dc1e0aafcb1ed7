/*
 * Lists the VST3 folders in force and picks the first that is a directory, else an empty File.
 */
#include "platform/Vst3Folders.h"

#include "platform/UserFolders.h"

juce::Array<juce::File> getDefaultVst3Folders()
{
    return getUserFolders().getVst3Folders();
}

juce::File firstExistingVst3Folder()
{
    for (const auto& folder : getDefaultVst3Folders())
        if (folder.isDirectory())
            return folder;
    return {};
}
