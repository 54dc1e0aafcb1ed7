/*
 * Resolves Linux user folders from XDG variables and the framework's special locations. An
 * environment value counts only when it is an absolute path, so an unset or relative variable
 * falls back to the default. The temporary folder tries three places in turn, returning the first
 * that ensurePrivateFolder accepts.
 */
#include "platform/XdgUserFolders.h"

#include <unistd.h>

namespace
{
juce::File fromEnvironment (const char* name)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    // For example, XDG_CONFIG_HOME set to "cfg" gives an empty File, so ~/.config is used.
    return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
}
} // namespace

juce::File XdgUserFolders::getAppDataFolder() const
{
    auto base = fromEnvironment ("XDG_CONFIG_HOME");
    if (base == juce::File())
        base = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return base.getChildFile ("Noctavelle");
}

juce::File XdgUserFolders::getDocumentsFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File XdgUserFolders::getMusicFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
}

juce::File XdgUserFolders::getDesktopFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
}

juce::File XdgUserFolders::getTemporaryFolder() const
{
    // The runtime folder is already private to the user; the shared /tmp only
    // serves through a subfolder we own and have closed to others.
    const auto runtime = fromEnvironment ("XDG_RUNTIME_DIR");
    if (runtime != juce::File())
    {
        const auto folder = runtime.getChildFile ("noctavelle");
        if (ensurePrivateFolder (folder))
            return folder;
    }

    // The effective uid in the name keeps users of the shared temp folder apart, so uid 1000 gets
    // its own subfolder.
    const auto shared = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("noctavelle-" + juce::String ((int) ::geteuid()));
    if (ensurePrivateFolder (shared))
        return shared;

    const auto cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                           .getChildFile (".cache/Noctavelle/tmp");
    // The last resort is returned even when ensurePrivateFolder fails, so callers always get a
    // path.
    ensurePrivateFolder (cache);
    return cache;
}

juce::Array<juce::File> XdgUserFolders::getVst3Folders() const
{
    return { juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3"),
             juce::File ("/usr/lib/vst3"),
             juce::File ("/usr/local/lib/vst3") };
}
