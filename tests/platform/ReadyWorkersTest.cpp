#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <dlfcn.h>

#include "platform/ProcessThreads.h"
#include "platform/ReadyWorkers.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/ThreadsNamed.h"
#include "support/WorkersEnded.h"

namespace
{
// A thread of the test opening a module whose open the share holds: it
// holds the dynamic linker's lock all that time, so no thread can be
// started. The share answers, and the open ends, as this goes.
class HeldModuleOpen
{
public:
    explicit HeldModuleOpen (StalledShare& s) : share (s)
    {
        const auto module = share.put ("stalled-open module.so", juce::MemoryBlock (64, true));
        opener = std::thread ([path = module.getFullPathName().toStdString()] {
            if (auto* handle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
                ::dlclose (handle);
        });
    }

    ~HeldModuleOpen()
    {
        share.answerNow();
        opener.join();
    }

private:
    StalledShare& share;
    std::thread opener;
};

// Work that waits for the dynamic linker's lock, as a module's load does.
void waitForTheLoader()
{
    Dl_info info {};
    ::dladdr (reinterpret_cast<void*> (&waitForTheLoader), &info);
}
} // namespace

// Work handed to a pool whose workers are all busy while none can be
// started waits in the pool, on no thread and so under no name: the tests'
// wait for workers to end still counts it, and returns only once it ran.
TEST (ReadyWorkers, WorkWaitingForABusyPoolIsWaitedForAsWorkUnderWay)
{
    const struct
    {
        const char* pool;
        std::function<void (const char*, std::function<void()>)> run;
        const char* idleName;
    } pools[] = {
        { "file work", readyworkers::run, "Ready worker" },
        { "module work", readyworkers::runModuleWork, "Module spare" },
    };
    readyworkers::prepare();
    for (const auto& pool : pools)
    {
        SCOPED_TRACE (pool.pool);
        StalledShare share ((int) (8000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        auto ran = std::make_shared<std::atomic<bool>> (false);
        {
            const HeldModuleOpen open (share);
            ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the module's open never reached the share";
            // As many as the process has threads: every waiting worker takes
            // one, and so does any worker still busy with earlier work once
            // it is done.
            const auto threads = juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
            for (int i = 0; i < threads; ++i)
                pool.run ("Loader wait", waitForTheLoader);
            ASSERT_EQ (threadsNamed (pool.idleName), 0) << "workers were started while the loader was held";
            pool.run ("Late work", [ran] { *ran = true; });
            EXPECT_FALSE (waitForWorkersToEnd ({ "Late work" }, 300)) << "it ended before the work began";
            EXPECT_FALSE (ran->load());
        }
        EXPECT_TRUE (waitForWorkersToEnd ({ "Late work", "Loader wait" }));
        EXPECT_TRUE (ran->load());
        EXPECT_FALSE (share.hadToAnswerForIt());
    }
}

// A service request handed over while every file worker is busy, and none
// can be started, waits for a worker on no thread: the stop that comes with
// the last processor's end drops it rather than wait for the share, and it
// never runs afterwards.
TEST (ProcessThreads, ARequestStillWaitingForAWorkerIsDroppedByTheStop)
{
    struct Request : juce::Thread
    {
        explicit Request (std::shared_ptr<std::atomic<bool>> flag) : Thread ("Request"), ran (std::move (flag)) {}
        void run() override { *ran = true; }
        std::shared_ptr<std::atomic<bool>> ran;
    };

    readyworkers::prepare();
    StalledShare share ((int) (8000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    auto ran = std::make_shared<std::atomic<bool>> (false);
    {
        ProcessThreads requests;
        const HeldModuleOpen open (share);
        ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the module's open never reached the share";
        const auto threads = juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
        for (int i = 0; i < threads; ++i)
            readyworkers::run ("Loader wait", waitForTheLoader);
        requests.start (std::make_unique<Request> (ran));

        const auto start = std::chrono::steady_clock::now();
        requests.stopAll();
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds ((int) (500 * sanitizerSlowdown)))
            << "the stop waited for a request no worker had taken";
        EXPECT_FALSE (share.hasAnswered()) << "the stop waited until the share answered";
    }
    EXPECT_TRUE (waitForWorkersToEnd ({ "Loader wait", "Service request" }));
    EXPECT_FALSE (ran->load()) << "a dropped request ran";
}
