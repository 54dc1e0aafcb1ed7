#pragma once

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

#include "support/ReleaseWatchdog.h"
#include "support/TestEnvironment.h"

extern char** environ;

// A network share that stopped answering, as a small FUSE file system the
// test starts (tests/stalledshare/): a file put on it opens and its first
// 64 KB read at once, but a read that would give anything past them waits
// until the test calls answerNow(), as does the open of a file whose name
// begins with "stalled-open", the listing of a folder whose name begins
// with "stalled-list" and any look at an entry (a stat, also on the way to
// what lies below it) whose name begins with "stalled-stat"; one named
// "cut-at-N-..." shows its whole size but ends after N bytes, as a file cut
// short once opened; a file inside a folder whose name begins with
// "read-once" is read in full at once until a reader has reached its end,
// and only its later reads wait, as on a share that went silent right after
// a program read the file through (a module read ahead of its load, whose
// load then waits in a page fault); in a folder whose name begins with
// "read-once-open" the file's next open waits too (the load then waits in
// the open of its file, which no signal ends, not even a kill). The kernel holds the reader all that
// time; no stop request reaches it.
//
// So that a faulty program fails its test instead of hanging it, a watchdog
// answers after `answerMs` and remembers whether a reader was held then.
// Going, it answers every held read first, then unmounts lazily and ends the
// file system, so no hung mount is ever left behind, even when the test
// failed. Where the machine cannot mount one (no /dev/fuse, no permission),
// isMounted() is false and whyNot() says why: the test skips.
class StalledShare
{
public:
    explicit StalledShare (int answerMs = 8000)
    {
        const auto base = NoctavelleTestEnvironment::getRoot().getChildFile ("stalled-share").getNonexistentChildFile ("share", "");
        backing = base.getChildFile ("files");
        control = base.getChildFile ("control");
        mountPoint = base.getChildFile ("mount");
        if (! backing.createDirectory() || ! control.createDirectory() || ! mountPoint.createDirectory())
        {
            reason = "could not make the share's folders under " + base.getFullPathName();
            return;
        }
        mount();
        if (mounted)
            watchdog.emplace (answerMs, [this] (const std::atomic<bool>&) {
                hadToAnswer = heldCount() > 0;
                answerNow();
            });
    }

    ~StalledShare()
    {
        watchdog.reset();
        answerNow();
        unmount();
    }

    StalledShare (const StalledShare&) = delete;
    StalledShare& operator= (const StalledShare&) = delete;

    bool isMounted() const { return mounted; }
    const juce::String& whyNot() const { return reason; }

    // A file on the share holding `bytes`.
    juce::File put (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        backing.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
        return mountPoint.getChildFile (name);
    }

    // A file on the share holding `bytes`, then zeros up to `size` bytes: a
    // long recording that takes no room on the test machine's disk.
    juce::File put (const juce::String& name, const juce::MemoryBlock& bytes, juce::int64 size)
    {
        const auto file = put (name, bytes);
        [[maybe_unused]] const int ignored = ::truncate (backing.getChildFile (name).getFullPathName().toRawUTF8(), (off_t) size);
        return file;
    }

    // A file on the share holding what `from` holds.
    juce::File put (const juce::String& name, const juce::File& from)
    {
        juce::MemoryBlock bytes;
        from.loadFileAsData (bytes);
        return put (name, bytes);
    }

    // A copy of the folder `from` (a plug-in's bundle) on the share.
    juce::File putFolder (const juce::String& name, const juce::File& from)
    {
        from.copyDirectoryTo (backing.getChildFile (name));
        return mountPoint.getChildFile (name);
    }

    // Every held read answers, and every later one at once.
    void answerNow() { control.getChildFile ("answer").create(); }
    // True once the share answers, told by the test or its watchdog: until
    // then every read it held is still held.
    bool hasAnswered() const { return control.getChildFile ("answer").exists(); }

    // How many reads and opens were held so far.
    int heldCount() const { return control.getChildFile ("held").loadFileAsString().getIntValue(); }

    // Waits until at least `count` reads or opens were held.
    bool waitUntilHeld (int count, int ms) const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        while (heldCount() < count)
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return true;
    }

    // True when the watchdog answered while a reader was held: something
    // waited on the share that should not have.
    bool hadToAnswerForIt() const { return hadToAnswer.load(); }

private:
    void mount()
    {
        if (::access ("/dev/fuse", R_OK | W_OK) != 0)
        {
            reason = "/dev/fuse cannot be opened here, so no FUSE file system can be mounted";
            return;
        }
        const auto log = control.getChildFile ("log").getFullPathName();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, log.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        const juce::String program = NOCTAVELLE_STALLED_SHARE_BINARY;
        const juce::StringArray words { program, backing.getFullPathName(), control.getFullPathName(), mountPoint.getFullPathName() };
        char* argv[] = { const_cast<char*> (words[0].toRawUTF8()), const_cast<char*> (words[1].toRawUTF8()),
                         const_cast<char*> (words[2].toRawUTF8()), const_cast<char*> (words[3].toRawUTF8()), nullptr };
        const bool started = ::posix_spawn (&child, argv[0], &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy (&actions);
        if (! started)
        {
            child = -1;
            reason = "could not start " + program;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (std::chrono::steady_clock::now() < until)
        {
            if (isMountPoint())
            {
                mounted = true;
                return;
            }
            int status = 0;
            if (::waitpid (child, &status, WNOHANG) == child)
            {
                child = -1;
                break;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        reason = "the FUSE file system could not be mounted: "
               + juce::File (log).loadFileAsString().trim().replace ("\n", "; ");
        unmount();
    }

    bool isMountPoint() const
    {
        struct stat inside {}, above {};
        return ::stat (mountPoint.getFullPathName().toRawUTF8(), &inside) == 0
               && ::stat (mountPoint.getParentDirectory().getFullPathName().toRawUTF8(), &above) == 0
               && inside.st_dev != above.st_dev;
    }

    void unmount()
    {
        if (mounted)
        {
            const juce::String command = "fusermount3 -uz '" + mountPoint.getFullPathName() + "' 2>/dev/null";
            [[maybe_unused]] const int ignored = std::system (command.toRawUTF8());
        }
        if (child > 0)
        {
            ::kill (child, SIGTERM);
            bool ended = false;
            for (int i = 0; i < 200 && ! ended; ++i)
            {
                ended = ::waitpid (child, nullptr, WNOHANG) == child;
                if (! ended)
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
            if (! ended)
            {
                ::kill (child, SIGKILL);
                ::waitpid (child, nullptr, 0);
            }
        }
        child = -1;
        mounted = false;
    }

    juce::File backing, control, mountPoint;
    pid_t child = -1;
    bool mounted = false;
    juce::String reason;
    std::atomic<bool> hadToAnswer { false };
    std::optional<ReleaseWatchdog> watchdog;
};
