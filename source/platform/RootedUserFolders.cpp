/*
 * Maps each user folder to a fixed subpath of one root, so every lookup stays inside that root.
 * Only the temporary folder is created and made private, on each call.
 */
#include "platform/RootedUserFolders.h"

RootedUserFolders::RootedUserFolders (juce::File rootFolder) : root (std::move (rootFolder)) {}

juce::File RootedUserFolders::getAppDataFolder() const { return root.getChildFile ("config/Noctavelle"); }
juce::File RootedUserFolders::getDocumentsFolder() const { return root.getChildFile ("Documents"); }
juce::File RootedUserFolders::getMusicFolder() const { return root.getChildFile ("Music"); }
juce::File RootedUserFolders::getDesktopFolder() const { return root.getChildFile ("Desktop"); }

juce::File RootedUserFolders::getTemporaryFolder() const
{
    const auto folder = root.getChildFile ("tmp");
    // The folder is returned whatever ensurePrivateFolder reports.
    ensurePrivateFolder (folder);
    return folder;
}

// The platform's layout, under the root.
juce::Array<juce::File> RootedUserFolders::getVst3Folders() const
{
    return { root.getChildFile (".vst3"), root.getChildFile ("usr/lib/vst3"), root.getChildFile ("usr/local/lib/vst3") };
}
