#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "support/SanitizerSlowdown.h"

// A file that another program cuts short while this one reads it, as a
// sample re-rendered in place: the first time anything opens it, it is
// truncated to `keepBytes`. So that a reader that never sees the end fails
// its test instead of hanging it, the cut bytes are written back when it
// still holds the file open `restoreMs` after the cut (stretched with a
// sanitizer build's slowdown), and it is remembered that they had to be.
class CutShortFile
{
public:
    CutShortFile (const juce::File& path, juce::int64 keepBytes, int restoreMs = 3000)
        : file (path), keep (keepBytes)
    {
        file.loadFileAsData (original);
        watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        watching = watch >= 0 && ::inotify_add_watch (watch, file.getFullPathName().toRawUTF8(), IN_OPEN | IN_CLOSE_NOWRITE) >= 0;
        thread = std::thread ([this, restoreMs] { run (restoreMs); });
    }

    ~CutShortFile()
    {
        done = true;
        thread.join();
        if (watch >= 0)
            ::close (watch);
    }

    bool isWatched() const { return watching && original.getSize() > (size_t) keep; }
    bool wasCut() const { return cut.load(); }
    // False when the reader had closed the file before it could be cut: a
    // fast reader on a busy machine may read it whole first, and then saw
    // no cut at all.
    bool wasCutWhileOpen() const { return cut.load() && cutWhileOpen.load(); }
    // True when a reader was still at it `restoreMs` after the cut.
    bool hadToRestore() const { return restored.load(); }
    const juce::File& getFile() const { return file; }

private:
    void run (int restoreMs)
    {
        bool closed = false;
        while (! done && ! cut)
            if (const auto events = nextEvent(); events & IN_OPEN)
            {
                closed = (events & IN_CLOSE_NOWRITE) != 0;
                cutWhileOpen = ! closed;
                cut = ::truncate (file.getFullPathName().toRawUTF8(), keep) == 0;
            }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds ((long long) (restoreMs * sanitizerSlowdown));
        while (! done && ! closed && std::chrono::steady_clock::now() < until)
            closed = (nextEvent() & IN_CLOSE_NOWRITE) != 0;
        if (! done && cut && ! closed)
            restore();
    }

    // The events of the next 10 ms, or none.
    std::uint32_t nextEvent()
    {
        pollfd ready { watch, POLLIN, 0 };
        if (::poll (&ready, 1, 10) <= 0)
            return 0;
        alignas (inotify_event) char buffer[4096];
        const auto got = ::read (watch, buffer, sizeof (buffer));
        std::uint32_t mask = 0;
        for (ssize_t at = 0; at + (ssize_t) sizeof (inotify_event) <= got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (buffer + at);
            mask |= event->mask;
            at += (ssize_t) sizeof (inotify_event) + event->len;
        }
        return mask;
    }

    void restore()
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        const auto tail = original.getSize() - (size_t) keep;
        restored = ::pwrite (fd, static_cast<const char*> (original.getData()) + keep, tail, (off_t) keep) == (ssize_t) tail;
        ::close (fd);
    }

    juce::File file;
    juce::int64 keep;
    juce::MemoryBlock original;
    int watch = -1;
    bool watching = false;
    std::atomic<bool> done { false }, cut { false }, cutWhileOpen { false }, restored { false };
    std::thread thread;
};
