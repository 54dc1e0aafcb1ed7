#include "plugin/StandaloneEnd.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "platform/ReadyWorkers.h"

namespace
{
// True when a worker got through a call that takes the loader's lock
// within `limit`.
bool loaderAnswers (std::chrono::milliseconds limit)
{
    struct Probe
    {
        std::mutex lock;
        std::condition_variable done;
        bool answered = false;
    };
    const auto probe = std::make_shared<Probe>();
    readyworkers::run ("Loader probe", [probe] {
        Dl_info info {};
        ::dladdr (reinterpret_cast<void*> (&loaderAnswers), &info);
        const std::lock_guard<std::mutex> guard (probe->lock);
        probe->answered = true;
        probe->done.notify_all();
    });
    std::unique_lock<std::mutex> guard (probe->lock);
    return probe->done.wait_for (guard, limit, [&probe] { return probe->answered; });
}

// Deleted among the framework's objects at its shutdown, after the
// application (and the settings it writes as it goes); made last, so
// deleted first, before the framework unloads the modules it hosted.
struct EndAtShutdown : juce::DeletedAtShutdown
{
    explicit EndAtShutdown (int code) : status (code) {}

    ~EndAtShutdown() override
    {
        if (loaderAnswers (std::chrono::milliseconds (500)))
            return;
        std::fflush (nullptr);
        ::_exit (status);
    }

    const int status;
};
} // namespace

namespace standaloneend
{
void endWithoutWaitingForAHeldLoad()
{
    auto* app = juce::JUCEApplicationBase::getInstance();
    if (app == nullptr || ! juce::JUCEApplicationBase::isStandaloneApp())
        return;
    static bool armed = false;
    if (! armed)
        new EndAtShutdown (app->getApplicationReturnValue());
    armed = true;
}
} // namespace standaloneend
