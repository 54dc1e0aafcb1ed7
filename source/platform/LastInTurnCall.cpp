#include "platform/LastInTurnCall.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
 #include <algorithm>
 #include <mutex>
 #include <fcntl.h>
 #include <sys/resource.h>
 #include <unistd.h>

namespace
{
// Well above what plug-ins and the framework open, within the usual limit.
int highDescriptorFloor()
{
    rlimit limit {};
    if (getrlimit (RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1000;
    return (int) std::min<rlim_t> (1000, limit.rlim_cur > 16 ? limit.rlim_cur - 16 : 3);
}

// The descriptor moved as high as the limit allows; itself when it cannot be.
int movedHigh (int fd)
{
    const auto high = fcntl (fd, F_DUPFD_CLOEXEC, highDescriptorFloor());
    if (high < 0)
        return fd;
    close (fd);
    return high;
}

// The framework's event loop tells its listeners of a change outside its
// own lock; a host may delete two holders of such calls at once on two
// threads, so ours register and unregister one at a time.
std::mutex& registrations()
{
    static std::mutex m;
    return m;
}
} // namespace

LastInTurnCall::LastInTurnCall (std::function<void()> c) : call (std::move (c))
{
    int ends[2] = { -1, -1 };
    if (pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = movedHigh (ends[0]);
    writeEnd = ends[1];
    const std::lock_guard<std::mutex> guard (registrations());
    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drain(); });
}

LastInTurnCall::~LastInTurnCall()
{
    if (readEnd < 0)
        return;
    {
        const std::lock_guard<std::mutex> guard (registrations());
        juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    }
    close (readEnd);
    close (writeEnd);
}

void LastInTurnCall::request()
{
    if (writeEnd < 0)
    {
        call();
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = write (writeEnd, &byte, 1);
}

void LastInTurnCall::drain()
{
    char bytes[64];
    while (read (readEnd, bytes, sizeof (bytes)) > 0)
    {
    }
    call();
}

#else

LastInTurnCall::LastInTurnCall (std::function<void()> c) : call (std::move (c)) {}
LastInTurnCall::~LastInTurnCall() = default;
void LastInTurnCall::request() { call(); }
void LastInTurnCall::drain() { call(); }

#endif
