#include "platform/BrowserOpener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A browser that opens the page itself may hold its opener until it quits:
// beyond this, the page is taken as shown and the answer no longer awaited.
constexpr juce::uint32 answerWaitMs = 30000;

// The page is handed over as an argument, never as part of the script.
constexpr const char* openerScript =
    "for opener in $0; do "
    "command -v \"$opener\" >/dev/null 2>&1 && \"$opener\" \"$1\" >/dev/null 2>&1 && { echo y >&3; exit 0; }; "
    "done; echo n >&3";
} // namespace

BrowserOpener::~BrowserOpener()
{
    stopWaiting();
}

void BrowserOpener::open (const juce::URL& page)
{
    stopWaiting();
    int fds[2];
    if (::pipe2 (fds, O_CLOEXEC) != 0)
        return;

    // Everything the child needs is made before it is forked: after the fork
    // only calls that are safe in a copy of a threaded process are made.
    const auto address = page.toString (true).toStdString();
    const char* const argv[] = { "/bin/sh", "-c", openerScript, openerCommands, address.c_str(), nullptr };

    const auto child = ::fork();
    if (child == 0)
    {
        ::setsid();
        // The opener runs in a grandchild: its parent ends here at once, so
        // it belongs to the system, which reaps it whenever it ends.
        if (::fork() == 0)
        {
            // The copy on descriptor 3 stays open across the exec.
            if (fds[1] == 3)
                ::fcntl (3, F_SETFD, 0);
            else
                ::dup2 (fds[1], 3);
            ::execve (argv[0], const_cast<char* const*> (argv), environ);
        }
        ::_exit (0);
    }
    ::close (fds[1]);
    if (child < 0)
    {
        ::close (fds[0]);
        return;
    }
    ::waitpid (child, nullptr, 0);

    answer = fds[0];
    pendingPage = page;
    waitingSince = juce::Time::getMillisecondCounter();
    startTimer (100);
}

void BrowserOpener::timerCallback()
{
    pollfd ready { answer, POLLIN, 0 };
    if (::poll (&ready, 1, 0) == 0)
    {
        if (juce::Time::getMillisecondCounter() - waitingSince > answerWaitMs)
            stopWaiting();
        return;
    }

    char reply = 0;
    const bool opened = ::read (answer, &reply, 1) == 1 && reply == 'y';
    const auto page = pendingPage;
    stopWaiting();
    if (! opened && onNoBrowser)
        onNoBrowser (page);
}

void BrowserOpener::stopWaiting()
{
    stopTimer();
    if (answer >= 0)
        ::close (answer);
    answer = -1;
}
