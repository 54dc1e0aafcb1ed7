#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RootedUserFolders.h"

namespace
{
juce::File testRoot;

// The framework runs the desktop's own file chooser (zenity, kdialog)
// whenever one is on the PATH, and then shows none of its own: the tests
// would drive what the machine happens to have. Every test runs with the PATH
// it was started with, but that each folder holding one of those two is
// replaced by a folder of links to its other programs; a test of the
// desktop's chooser puts its stand-in ahead of it.
const std::string& pathStartedWith()
{
    // Read once: a repeated run's set-up would find the PATH it set itself.
    static const std::string path = [] { const char* p = std::getenv ("PATH"); return std::string (p != nullptr ? p : ""); }();
    return path;
}

bool holdsADesktopChooser (const std::string& dir)
{
    struct stat info;
    return ::lstat ((dir + "/zenity").c_str(), &info) == 0 || ::lstat ((dir + "/kdialog").c_str(), &info) == 0;
}

void linkAllButDesktopChoosers (const std::string& dir, const std::string& into)
{
    ::mkdir (into.c_str(), 0700);
    auto* listing = ::opendir (dir.c_str());
    if (listing == nullptr)
        return;
    while (const auto* entry = ::readdir (listing))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "zenity" && name != "kdialog")
            [[maybe_unused]] const int linked = ::symlink ((dir + "/" + name).c_str(), (into + "/" + name).c_str());
    }
    ::closedir (listing);
}

void usePathWithoutDesktopChoosers (const juce::File& folder)
{
    const auto& startedWith = pathStartedWith();
    folder.createDirectory();
    std::string path;
    size_t from = 0;
    for (int index = 0; from <= startedWith.size(); ++index)
    {
        const auto end = std::min (startedWith.find (':', from), startedWith.size());
        auto dir = startedWith.substr (from, end - from);
        from = end + 1;
        if (! dir.empty() && holdsADesktopChooser (dir))
        {
            const auto links = folder.getFullPathName().toStdString() + "/" + std::to_string (index);
            linkAllButDesktopChoosers (dir, links);
            dir = links;
        }
        path += (index > 0 ? ":" : "") + dir;
    }
    ::setenv ("PATH", path.c_str(), 1);
}
} // namespace

void NoctavelleTestEnvironment::SetUp()
{
    testRoot = juce::File::createTempFile ("noctavelle-tests");
    testRoot.createDirectory();
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (testRoot));

    // Port 9 (discard) on loopback: any request a test does not mean to make
    // fails at once instead of leaving the machine.
    ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 0);
    usePathWithoutDesktopChoosers (testRoot.getChildFile ("programs"));

    juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void NoctavelleTestEnvironment::TearDown()
{
    juceInit.reset();
    ::setenv ("PATH", pathStartedWith().c_str(), 1);
    setUserFoldersOverride (nullptr);
    testRoot.deleteRecursively();
}

juce::File NoctavelleTestEnvironment::getRoot()
{
    return testRoot;
}
