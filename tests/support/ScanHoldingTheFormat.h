#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "hosting/Vst3FormatLock.h"
#include "support/SanitizerSlowdown.h"

// Stands in for a loader thread's scan: holds the plug-in format's lock, as
// a scan holds it for a module's whole scan, until end() or for at most
// 10 s (stretched under a sanitizer), so that a faulty test fails rather
// than hangs.
struct ScanHoldingTheFormat
{
    ScanHoldingTheFormat()
    {
        thread = std::thread ([this] {
            const Vst3FormatLock lock;
            held = true;
            const auto until = std::chrono::steady_clock::now()
                             + std::chrono::milliseconds ((long long) (10000 * sanitizerSlowdown));
            while (! release.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
        });
        while (! held.load())
            std::this_thread::yield();
    }

    ~ScanHoldingTheFormat() { end(); }

    void end()
    {
        release = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<bool> held { false }, release { false };
    std::thread thread;
};
