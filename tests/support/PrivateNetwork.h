#pragma once

#include <atomic>
#include <thread>

#include <juce_core/juce_core.h>

// A name lookup that never ends, made for real: the test runs again in a
// process of its own, in a network and a view of /etc of its own, where the
// only name server is 127.0.0.1 (a `SilentNameServer` there takes each query
// and never answers) and names are looked up by that server alone.
namespace PrivateNetwork
{
// A name the private network's server is asked about.
inline constexpr const char* serviceUrl = "http://service.noctavelle.test";

// Whether this process is the run inside the private network.
bool isInside();

struct Outcome
{
    bool made = false;        // false: the system does not let us make it
    juce::String reason;      // why not
    int exitCode = -1;        // the inner run's, when made
};

// Runs the current test again inside, and waits for it at most `timeoutMs`
// (killing the run that takes longer).
Outcome runCurrentTestInside (int timeoutMs);
} // namespace PrivateNetwork

// The body of a test that runs inside the private network: outside, the test
// runs itself again inside and passes or fails with that run, or is skipped
// where the system makes no private network.
#define RUN_INSIDE_PRIVATE_NETWORK()                                                        \
    if (! PrivateNetwork::isInside())                                                       \
    {                                                                                       \
        const auto outcome = PrivateNetwork::runCurrentTestInside (60000);                  \
        if (! outcome.made)                                                                 \
            GTEST_SKIP() << "no private network: " << outcome.reason;                       \
        EXPECT_EQ (outcome.exitCode, 0) << "the run inside the private network failed";     \
        return;                                                                             \
    }

// Reads the queries sent to 127.0.0.1:53 and never answers one.
class SilentNameServer
{
public:
    SilentNameServer();
    ~SilentNameServer();

    bool isListening() const noexcept { return fd >= 0; }
    // Waits until a query has arrived.
    bool waitForQuery (int timeoutMs) { return queried.wait (timeoutMs); }

private:
    int fd = -1;
    std::atomic<bool> stopping { false };
    juce::WaitableEvent queried { true };
    std::thread reader;
};
