#pragma once

#include <juce_core/juce_core.h>

// Where rendered audio waits to be dragged into a host or saved: the folder
// "Noctavelle_AudioExport" in the user's private temporary folder. Each
// render is "Noctavelle_render_<instance>_<milliseconds>.wav", so instances
// and processes sharing the folder never delete each other's files.
class AudioExportFiles
{
public:
    // Created (private to the user) when missing; an empty file when that fails.
    static juce::File getAudioExportFolder();
    static juce::File makeAudioExportFile (const juce::String& instanceTag);
    // Deletes this instance's renders in the folder, except `keep`.
    static void deleteOlderRenders (const juce::String& instanceTag, const juce::File& keep);
};
