#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "support/ReleaseWatchdog.h"

// A regular file that cannot be read for now, as one on a file server that
// has stopped answering: this process holds a write lease on it, and the
// system lets an open of it wait until the lease is given up (as a file
// server that lends a file out does). So that a faulty program fails its
// test instead of hanging it, a watchdog gives the lease up after
// `releaseMs`.
//
// Whether a reader waited is judged by the reader's own time: it waited
// when it ended only after the watchdog gave the lease up. The system's
// pending lease break cannot tell: a refused non-blocking open starts one
// just as an open that waits does.
//
// The system tells a lease holder of an open with SIGIO, whose default ends
// the process: it is ignored while the lease is held.
class LeasedFile
{
public:
    using Clock = std::chrono::steady_clock;

    explicit LeasedFile (const juce::File& path, int releaseMs = 8000) : file (path)
    {
        previousSigio = std::signal (SIGIO, SIG_IGN);
        fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
        leased = fd >= 0 && ::fcntl (fd, F_SETLEASE, F_WRLCK) == 0;
        watchdog.emplace (releaseMs, [this] (const std::atomic<bool>&) {
            // Taken before the lease goes: a reader it lets go ends after it.
            releasedAt.store (Clock::now().time_since_epoch().count());
            release();
        });
    }

    ~LeasedFile()
    {
        watchdog.reset();
        release();
        if (fd >= 0)
            ::close (fd);
        std::signal (SIGIO, previousSigio);
    }

    bool isLeased() const { return leased; }
    // True once something tried to open the file since it was lent, whether
    // it then waited or was refused.
    bool openWasTried() const { return leased && ::fcntl (fd, F_GETLEASE) != F_WRLCK; }
    // True when a reader that ended at `readerEnded` ended only after the
    // watchdog gave the lease up: it waited for the file.
    bool readerWaited (Clock::time_point readerEnded) const
    {
        const auto at = releasedAt.load();
        return at != notReleased && Clock::time_point (Clock::duration (at)) <= readerEnded;
    }
    const juce::File& getFile() const { return file; }

private:
    static constexpr Clock::rep notReleased = -1;

    void release()
    {
        if (leased.exchange (false))
            ::fcntl (fd, F_SETLEASE, F_UNLCK);
    }

    juce::File file;
    int fd = -1;
    std::atomic<bool> leased { false };
    std::atomic<Clock::rep> releasedAt { notReleased };
    void (*previousSigio) (int) = SIG_DFL;
    std::optional<ReleaseWatchdog> watchdog;
};
