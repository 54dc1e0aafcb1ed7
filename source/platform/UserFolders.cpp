/*
 * Chooses the folders in force: an installed override, or else one shared XDG instance. Also
 * creates private folders checked by owner and mode.
 */
#include "platform/UserFolders.h"

#include <atomic>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/XdgUserFolders.h"

namespace
{
std::mutex overrideMutex;
std::shared_ptr<UserFolders> overrideFolders;
std::atomic<bool> hasOverride { false };

UserFolders& platformFolders()
{
    static XdgUserFolders folders;
    return folders;
}
} // namespace

UserFolders& getUserFolders()
{
    // The atomic flag lets the usual case, with no override, skip the mutex.
    if (hasOverride.load (std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock (overrideMutex);
        if (overrideFolders != nullptr)
            return *overrideFolders;
    }

    return platformFolders();
}

void setUserFoldersOverride (std::shared_ptr<UserFolders> folders)
{
    std::lock_guard<std::mutex> lock (overrideMutex);
    overrideFolders = std::move (folders);
    hasOverride.store (overrideFolders != nullptr, std::memory_order_release);
}

juce::File getAppDataFolder()
{
    return getUserFolders().getAppDataFolder();
}

bool ensurePrivateFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName().toStdString();
    if (path.empty())
        return false;

    // Only the parent is created recursively. The folder itself gets mkdir with mode 0700, and its
    // failure is ignored, since an existing folder is checked below.
    if (! folder.getParentDirectory().createDirectory())
        return false;

    ::mkdir (path.c_str(), 0700);

    // lstat, not stat: a link planted at this path by someone else must not
    // lead our files into a folder of their choosing.
    struct stat info {};
    if (::lstat (path.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return false;

    // Any group or other bit, as in mode 0755, is narrowed to 0700. A folder already at 0700 is
    // left alone.
    if ((info.st_mode & 077) != 0 && ::chmod (path.c_str(), 0700) != 0)
        return false;

    return true;
}
