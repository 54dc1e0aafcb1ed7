#pragma once

#include <juce_core/juce_core.h>

// Where VST3 instruments are installed on this platform, the user's own
// folder first (the folders in force, see UserFolders).
juce::Array<juce::File> getDefaultVst3Folders();

// The first of those that exists; none when none does.
juce::File firstExistingVst3Folder();
