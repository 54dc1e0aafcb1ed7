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
// `releaseMs` and remembers whether an open was waiting then.
//
// The system tells a lease holder of a waiting open with SIGIO, whose
// default ends the process: it is ignored while the lease is held.
class LeasedFile
{
public:
    explicit LeasedFile (const juce::File& path, int releaseMs = 8000) : file (path)
    {
        previousSigio = std::signal (SIGIO, SIG_IGN);
        fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY);
        leased = fd >= 0 && ::fcntl (fd, F_SETLEASE, F_WRLCK) == 0;
        watchdog.emplace (releaseMs, [this] (const std::atomic<bool>&) {
            released = someoneWaits();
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
    // True while an open of the file waits for the lease.
    bool someoneWaits() const { return leased && ::fcntl (fd, F_GETLEASE) != F_WRLCK; }
    // True when the watchdog gave the lease up while an open waited.
    bool hadToRelease() const { return released.load(); }
    const juce::File& getFile() const { return file; }

private:
    void release()
    {
        if (leased.exchange (false))
            ::fcntl (fd, F_SETLEASE, F_UNLCK);
    }

    juce::File file;
    int fd = -1;
    std::atomic<bool> leased { false }, released { false };
    void (*previousSigio) (int) = SIG_DFL;
    std::optional<ReleaseWatchdog> watchdog;
};
