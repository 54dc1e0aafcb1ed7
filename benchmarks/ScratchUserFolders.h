#pragma once

#include <memory>

#include "platform/RootedUserFolders.h"

// Settings, caches and the default VST3 folders under a folder of the
// benchmark's own, never the user's, and gone with it.
struct ScratchUserFolders
{
    ScratchUserFolders()
    {
        root.createDirectory();
        setUserFoldersOverride (std::make_shared<RootedUserFolders> (root));
    }
    ~ScratchUserFolders()
    {
        setUserFoldersOverride (nullptr);
        root.deleteRecursively();
    }
    juce::File root = juce::File::createTempFile ("noctavelle-bench");
};
