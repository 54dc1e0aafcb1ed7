#pragma once

#include "platform/UserFolders.h"

// Linux folders: $XDG_CONFIG_HOME (or ~/.config) for application data, the
// XDG user directories for documents, music and desktop, and a private
// per-user folder for temporary files; ~/.vst3, then the system's VST3
// folders.
class XdgUserFolders : public UserFolders
{
public:
    juce::File getAppDataFolder() const override;
    juce::File getDocumentsFolder() const override;
    juce::File getMusicFolder() const override;
    juce::File getDesktopFolder() const override;
    juce::File getTemporaryFolder() const override;
    juce::Array<juce::File> getVst3Folders() const override;
};
