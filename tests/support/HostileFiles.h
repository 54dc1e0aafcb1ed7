#pragma once

#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

// What an attacker or an unlucky user leaves where the program expects a
// small file: each reports a size of 0 or far more than any real one.
enum class HostileFile
{
    fifo,         // a reader blocks until a writer comes, which never happens
    linkToZero,   // a link to /dev/zero: endless bytes
    sparseHuge,   // 1.5 GB that cost no disk
    folder        // a folder where a file should be
};

inline const char* describe (HostileFile shape)
{
    switch (shape)
    {
        case HostileFile::fifo: return "FIFO";
        case HostileFile::linkToZero: return "link to /dev/zero";
        case HostileFile::sparseHuge: return "1.5 GB sparse file";
        case HostileFile::folder: return "folder";
    }
    return "?";
}

inline constexpr HostileFile allHostileFiles[] = { HostileFile::fifo, HostileFile::linkToZero,
                                                   HostileFile::sparseHuge, HostileFile::folder };

// Puts `shape` at `at` (its parent must exist); false when it could not.
inline bool makeHostileFile (const juce::File& at, HostileFile shape)
{
    at.deleteRecursively();
    const auto path = at.getFullPathName().toRawUTF8();
    switch (shape)
    {
        case HostileFile::fifo: return ::mkfifo (path, 0600) == 0;
        case HostileFile::linkToZero: return ::symlink ("/dev/zero", path) == 0;
        case HostileFile::sparseHuge: return at.create().wasOk() && ::truncate (path, 1536LL << 20) == 0;
        case HostileFile::folder: return at.createDirectory().wasOk();
    }
    return false;
}

// Opens every FIFO under `folder` for writing and closes it again, so that
// a read stuck on one sees its end.
inline void releaseFifos (const juce::File& folder)
{
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
    {
        struct stat info {};
        const auto path = entry.getFile().getFullPathName().toRawUTF8();
        if (::lstat (path, &info) == 0 && S_ISFIFO (info.st_mode))
            if (const auto fd = ::open (path, O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close (fd);
    }
}

// Runs `work` on its own thread and says whether it ended within `limitMs`.
// When it did not, the FIFOs under `fifosUnder` are released until it ends,
// so that the thread can be joined rather than hang the test binary.
inline bool finishesWithin (int limitMs, std::function<void()> work, const juce::File& fifosUnder)
{
    auto done = std::async (std::launch::async, std::move (work));
    if (done.wait_for (std::chrono::milliseconds (limitMs)) == std::future_status::ready)
        return true;
    while (done.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready)
        releaseFifos (fifosUnder);
    return false;
}

// CPU time in milliseconds, of the calling thread or of the whole process:
// on a loaded machine the clock on the wall says little about what a piece
// of work costs.
inline double cpuMilliseconds (clockid_t clock)
{
    timespec now {};
    ::clock_gettime (clock, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

// The process's peak resident memory in megabytes: reading a huge file
// whole shows as growth of it.
inline long peakMemoryMegabytes()
{
    struct rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
