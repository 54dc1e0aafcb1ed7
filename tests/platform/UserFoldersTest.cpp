/*
 * Checks where the program keeps its user folders and how it creates private ones. XdgUserFolders
 * follows the XDG variables, and ensurePrivateFolder sets mode 0700 but refuses links and plain
 * files. The tests also check the VST3 search folders, both those the platform names and those in
 * force under the test root, and the service address taken from the environment. ScopedEnv sets or
 * unsets a variable for the length of one test and then puts the old state back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/RootedUserFolders.h"
#include "platform/ServiceEndpoint.h"
#include "platform/Vst3Folders.h"
#include "platform/XdgUserFolders.h"
#include "support/TestEnvironment.h"

namespace
{
// Uses lstat rather than stat, so a symbolic link reports its own mode instead of its target's.
// Masking with 0777 keeps only the permission bits. If lstat fails, the zeroed struct makes the
// result 0.
mode_t modeOf (const juce::File& f)
{
    struct stat info {};
    ::lstat (f.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 0777;
}

// Copies the old value into a std::string, because a later setenv may invalidate the pointer that
// getenv returned. Only the name pointer is kept, so it must outlive the object; every caller here
// passes a string literal or a static member.
class ScopedEnv
{
public:
    // A null value unsets the variable for the scope.
    ScopedEnv (const char* n, const char* value) : name (n)
    {
        if (const char* old = ::getenv (n)) { hadOld = true; oldValue = old; }
        if (value != nullptr) ::setenv (n, value, 1);
        else ::unsetenv (n);
    }
    ~ScopedEnv()
    {
        if (hadOld) ::setenv (name, oldValue.c_str(), 1);
        else ::unsetenv (name);
    }

private:
    const char* name;
    bool hadOld = false;
    std::string oldValue;
};
} // namespace

// Each folder the running program uses lies under the test root, so a test run never touches the
// real user's files.
TEST (UserFolders, TestRunKeepsEveryFolderUnderItsRoot)
{
    const auto root = NoctavelleTestEnvironment::getRoot();
    auto& folders = getUserFolders();
    for (const auto& f : { folders.getAppDataFolder(), folders.getDocumentsFolder(), folders.getMusicFolder(),
                           folders.getDesktopFolder(), folders.getTemporaryFolder() })
        EXPECT_TRUE (f.isAChildOf (root)) << f.getFullPathName();

    EXPECT_EQ (getAppDataFolder().getFileName(), "Noctavelle");
}

TEST (UserFolders, XdgAppDataFollowsConfigHome)
{
    const auto configHome = NoctavelleTestEnvironment::getRoot().getChildFile ("xdg-config");
    ScopedEnv env ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8());
    EXPECT_EQ (XdgUserFolders().getAppDataFolder(), configHome.getChildFile ("Noctavelle"));
}

TEST (UserFolders, XdgTemporaryFolderIsPrivate)
{
    const auto runtime = NoctavelleTestEnvironment::getRoot().getChildFile ("runtime");
    runtime.createDirectory();
    ScopedEnv env ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8());

    const auto temp = XdgUserFolders().getTemporaryFolder();
    // The folder is named inside XDG_RUNTIME_DIR, created if it is missing, and limited to mode
    // 0700.
    EXPECT_EQ (temp, runtime.getChildFile ("noctavelle"));
    EXPECT_TRUE (temp.isDirectory());
    EXPECT_EQ (modeOf (temp), 0700u);
}

TEST (UserFolders, PrivateFolderClosesAnOpenFolderAndRefusesALink)
{
    const auto root = NoctavelleTestEnvironment::getRoot();

    const auto open = root.getChildFile ("open");
    open.createDirectory();
    ::chmod (open.getFullPathName().toRawUTF8(), 0777);
    // A folder open to everyone with mode 0777 is tightened to 0700, and the call reports success.
    EXPECT_TRUE (ensurePrivateFolder (open));
    EXPECT_EQ (modeOf (open), 0700u);

    // A link planted where our folder should be must not be followed.
    const auto elsewhere = root.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto planted = root.getChildFile ("planted");
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), planted.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE (ensurePrivateFolder (planted));

    const auto plainFile = root.getChildFile ("plain");
    plainFile.replaceWithText ("x");
    // A plain file in place of the folder is refused as well, in the same way as the link.
    EXPECT_FALSE (ensurePrivateFolder (plainFile));
}

// The platform's folders are only named here, never read: the folders in
// force during the tests lie under the test's own root, so that the plug-ins
// installed on the machine running them are never found.
TEST (Vst3Folders, UserFolderFirstThenSystemFoldersAndTestsSeeOnlyTheirOwn)
{
    // Only the list the platform names is compared here; nothing under it is created or read.
    const auto platform = XdgUserFolders().getVst3Folders();
    ASSERT_EQ (platform.size(), 3);
    EXPECT_EQ (platform[0], juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3"));
    EXPECT_EQ (platform[1].getFullPathName(), "/usr/lib/vst3");
    EXPECT_EQ (platform[2].getFullPathName(), "/usr/local/lib/vst3");

    const auto root = NoctavelleTestEnvironment::getRoot();
    const auto inForce = getDefaultVst3Folders();
    ASSERT_EQ (inForce.size(), 3);
    for (const auto& folder : inForce)
        EXPECT_TRUE (folder.isAChildOf (root)) << folder.getFullPathName();
    EXPECT_EQ (inForce[0].getFileName(), ".vst3");

    // The first that exists is where a chooser for a bundle opens.
    EXPECT_EQ (firstExistingVst3Folder(), juce::File());
    ASSERT_TRUE (inForce[2].createDirectory());
    EXPECT_EQ (firstExistingVst3Folder(), inForce[2]);
    ASSERT_TRUE (inForce[0].createDirectory());
    EXPECT_EQ (firstExistingVst3Folder(), inForce[0]);
    // Removes what this test created, so that no folder in force exists for any later test.
    inForce[0].deleteRecursively();
    root.getChildFile ("usr").deleteRecursively();
}

TEST (ServiceEndpoint, OnlyTheEnvironmentNamesAService)
{
    const struct
    {
        const char* value; // null: unset
        const char* base;
        const char* versionUrl;
    } cases[] = {
        { nullptr, "", "" },
        { "", "", "" },
        { "  ", "", "" },
        { "http://127.0.0.1:9999//", "http://127.0.0.1:9999", "http://127.0.0.1:9999/api/version" },
    };
    // An unset, empty or whitespace-only variable gives an empty base address. Trailing slashes
    // are dropped, and makeUrl joins the base and the path with a single slash.
    for (const auto& c : cases)
    {
        ScopedEnv env (ServiceEndpoint::environmentVariable, c.value);
        const auto base = ServiceEndpoint::getBaseUrl();
        EXPECT_EQ (base, c.base) << (c.value == nullptr ? "unset" : c.value);
        if (base.isNotEmpty())
        {
            EXPECT_EQ (ServiceEndpoint::makeUrl (base, "api/version").toString (false), c.versionUrl);
        }
    }
}
