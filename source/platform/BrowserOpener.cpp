#include "platform/BrowserOpener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The page is handed over as an argument, never as part of the script. The
// opener, and the browser it starts, get no descriptor of ours, not even the
// answer's.
constexpr const char* openerScript =
    "for opener in $0; do "
    "command -v \"$opener\" >/dev/null 2>&1 && \"$opener\" \"$1\" </dev/null >/dev/null 2>&1 3>&- && { echo y >&3; exit 0; }; "
    "done; echo n >&3";

// The opener's answer goes out on this descriptor; every one above it is
// closed before the opener starts.
constexpr int answerDescriptor = 3;

// How far a loop must close when the kernel has no close_range: the
// highest descriptor this process may hold. Asked before the fork, because
// after it only async-signal-safe calls may be made.
unsigned int descriptorLimit()
{
    rlimit limit {};
    if (::getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > (1u << 20))
        return 1u << 20;
    return (unsigned int) limit.rlim_cur;
}

// In the forked child only. The browser may outlive the program: it must
// hold none of its descriptors (the framework's message socket, a host's
// listening port), whether or not they were marked close-on-exec.
void closeAllAbove (int keep, unsigned int limit)
{
    if (::close_range ((unsigned int) keep + 1, ~0u, 0) == 0)
        return;
    for (unsigned int fd = (unsigned int) keep + 1; fd < limit; ++fd)
        ::close ((int) fd);
}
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
    const auto limit = descriptorLimit();

    const auto child = ::fork();
    if (child == 0)
    {
        // A process group of its own: a Ctrl-C or hangup meant for the
        // program never reaches the browser. Not a session of its own: the
        // kernel schedules each session as a group, and a new one, on a
        // machine whose cores are all busy, was seen to wait over 30 s for
        // its first turn.
        ::setpgid (0, 0);
        // The opener runs in a grandchild: its parent ends here at once, so
        // it belongs to the system, which reaps it whenever it ends.
        if (::fork() == 0)
        {
            // The copy on the answer's descriptor stays open across the exec.
            if (fds[1] == answerDescriptor)
                ::fcntl (answerDescriptor, F_SETFD, 0);
            else
                ::dup2 (fds[1], answerDescriptor);
            closeAllAbove (answerDescriptor, limit);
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
