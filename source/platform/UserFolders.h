#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// The per-user folders the program reads and writes, and the folders it looks
// for installed VST3 instruments in. The platform's own implementation is used
// unless a test installs another, so that no test touches the real home or
// system folders (nor finds the plug-ins installed on its machine).
class UserFolders
{
public:
    virtual ~UserFolders() = default;

    // The program's own folder ("Noctavelle") in the application-data folder.
    virtual juce::File getAppDataFolder() const = 0;
    virtual juce::File getDocumentsFolder() const = 0;
    virtual juce::File getMusicFolder() const = 0;
    virtual juce::File getDesktopFolder() const = 0;
    // A temporary folder only this user can enter; created on demand.
    virtual juce::File getTemporaryFolder() const = 0;
    // Where VST3 instruments are installed, the user's own folder first.
    virtual juce::Array<juce::File> getVst3Folders() const = 0;
};

// The folders in force for this process.
UserFolders& getUserFolders();

// Installs folders for the whole process (tests); nullptr restores the
// platform's own. Call before other threads use the folders.
void setUserFoldersOverride (std::shared_ptr<UserFolders> folders);

// Shorthand for getUserFolders().getAppDataFolder().
juce::File getAppDataFolder();

// Creates `folder` with mode 0700 if missing and returns true only when it is
// then a real directory (not a link) owned by this user and closed to others.
bool ensurePrivateFolder (const juce::File& folder);
