#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "support/ReleaseWatchdog.h"

// A named pipe nobody writes to: a reader that opens it waits for ever. So
// that a faulty program fails its test instead of hanging it, a watchdog
// lets such a reader go after `releaseMs` (a writer comes and leaves, and
// the reader sees the end) and remembers that it had to.
class StuckPipe
{
public:
    explicit StuckPipe (const juce::File& path, int releaseMs = 3000) : file (path)
    {
        file.deleteFile();
        made = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
        watchdog.emplace (releaseMs, [this] (const std::atomic<bool>& done) { letReadersGo (done); });
    }

    ~StuckPipe()
    {
        watchdog.reset();
        file.deleteFile();
    }

    bool isMade() const { return made; }
    // True when something opened the pipe and had to be let go.
    bool hadToRelease() const { return released.load(); }
    const juce::File& getFile() const { return file; }

private:
    // A non-blocking writer opens only while a reader is waiting.
    void letReadersGo (const std::atomic<bool>& done)
    {
        while (! done)
        {
            const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                released = true;
                ::close (fd);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
    }

    juce::File file;
    bool made = false;
    std::atomic<bool> released { false };
    std::optional<ReleaseWatchdog> watchdog;
};
