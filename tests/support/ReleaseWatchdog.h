#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "support/SanitizerSlowdown.h"

// Waits on its own thread until `releaseMs` have passed, unless the fixture
// that owns it is done first; then lets go whatever the fixture holds back
// (`release` runs only when the time ran out). A fixture that makes a reader
// wait uses it so that a faulty program fails its test instead of hanging it.
// What the fixture then judges (a reader still held) is judged at that time,
// so the time stretches with a sanitizer build's slowdown, as every bound.
class ReleaseWatchdog
{
public:
    template <typename Release>
    ReleaseWatchdog (int releaseMs, Release release)
    {
        thread = std::thread ([this, releaseMs, release]() mutable {
            const auto until = std::chrono::steady_clock::now()
                               + std::chrono::milliseconds ((long long) (releaseMs * sanitizerSlowdown));
            while (! done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            if (! done)
                release (done);
        });
    }

    // Ends the wait; a release that is running sees `done` and returns.
    ~ReleaseWatchdog()
    {
        done = true;
        thread.join();
    }

    ReleaseWatchdog (const ReleaseWatchdog&) = delete;
    ReleaseWatchdog& operator= (const ReleaseWatchdog&) = delete;

private:
    std::atomic<bool> done { false };
    std::thread thread;
};
