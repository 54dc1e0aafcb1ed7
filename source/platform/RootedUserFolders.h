#pragma once

#include "platform/UserFolders.h"

// Every user folder, and the VST3 folders, under one root: what tests install
// so that nothing they do reaches the real home or system folders.
class RootedUserFolders : public UserFolders
{
public:
    explicit RootedUserFolders (juce::File rootFolder);

    juce::File getAppDataFolder() const override;
    juce::File getDocumentsFolder() const override;
    juce::File getMusicFolder() const override;
    juce::File getDesktopFolder() const override;
    juce::File getTemporaryFolder() const override;
    juce::Array<juce::File> getVst3Folders() const override;

    const juce::File& getRoot() const noexcept { return root; }

private:
    juce::File root;
};
