/*
 * Names, creates and prunes one instance's render files in a private temporary folder. Both the
 * file-making and the deleting go through getAudioExportFolder, and they do nothing when it
 * returns an empty file.
 */
#include "files/AudioExportFiles.h"

#include "platform/UserFolders.h"

namespace
{
const char* const folderName = "Noctavelle_AudioExport";
const char* const renderPrefix = "Noctavelle_render_";

juce::String prefixFor (const juce::String& instanceTag)
{
    // The trailing underscore keeps tags apart: the pattern for tag "a" is
    // "Noctavelle_render_a_*.wav", which never matches tag "a1"'s files.
    return renderPrefix + instanceTag + "_";
}
} // namespace

juce::File AudioExportFiles::getAudioExportFolder()
{
    const auto folder = getUserFolders().getTemporaryFolder().getChildFile (folderName);
    return ensurePrivateFolder (folder) ? folder : juce::File();
}

juce::File AudioExportFiles::makeAudioExportFile (const juce::String& instanceTag)
{
    const auto folder = getAudioExportFolder();
    if (folder == juce::File())
        return {};
    const auto millis = juce::Time::currentTimeMillis();
    return folder.getChildFile (prefixFor (instanceTag) + juce::String (millis) + ".wav");
}

void AudioExportFiles::deleteOlderRenders (const juce::String& instanceTag, const juce::File& keep)
{
    const auto folder = getAudioExportFolder();
    if (folder == juce::File())
        return;
    // Searches only the folder itself, not its subfolders.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, prefixFor (instanceTag) + "*.wav"))
        if (file != keep)
            file.deleteFile();
}
