#include "platform/FolderPresence.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <sys/stat.h>

#include "platform/ReadyWorkers.h"

namespace
{
FolderPresence presenceOf (const std::string& path)
{
    // A zero byte would end the path early, at a folder it does not name;
    // a relative path would be read against whatever folder is current.
    if (path.empty() || path.front() != '/' || path.find ('\0') != std::string::npos)
        return FolderPresence::none;
    struct stat info {};
    if (::stat (path.c_str(), &info) == 0)
        return S_ISDIR (info.st_mode) ? FolderPresence::folder : FolderPresence::none;
    return errno == ENOENT || errno == ENOTDIR ? FolderPresence::none : FolderPresence::unknown;
}

// Outlives the caller when the worker is held: the worker writes here alone.
struct Answers
{
    std::mutex lock;
    std::condition_variable answered;
    std::vector<FolderPresence> found;
    size_t count = 0;
};
} // namespace

std::vector<FolderPresence> folderPresence (const std::vector<std::string>& paths, int waitMs)
{
    if (paths.empty())
        return {};
    auto answers = std::make_shared<Answers>();
    answers->found.assign (paths.size(), FolderPresence::unknown);
    readyworkers::run ("Folder check", [answers, paths]
    {
        for (size_t i = 0; i < paths.size(); ++i)
        {
            const auto presence = presenceOf (paths[i]);
            const std::lock_guard<std::mutex> guard (answers->lock);
            answers->found[i] = presence;
            answers->count = i + 1;
            answers->answered.notify_all();
        }
    });

    std::unique_lock<std::mutex> guard (answers->lock);
    answers->answered.wait_for (guard, std::chrono::milliseconds (waitMs),
                                [&] { return answers->count == paths.size(); });
    return answers->found;
}
