#include "plugin/StandaloneEnd.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "hosting/RetiredPluginNodes.h"
#include "hosting/Vst3FormatLock.h"
#include "platform/ReadyWorkers.h"

namespace
{
// How long the end waits for the loader, and then for the format.
constexpr std::chrono::milliseconds answerLimit { 500 };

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

// A thread the kernel holds in a silent share's request (an open the share
// took and never answers, which no signal ends) keeps the process, and with
// it every descriptor, for as long as the share is silent. So the process
// lets go of them itself: the display connection (its windows leave the
// screen), the audio device and the clip port's socket go here, and what
// lingers holds nothing.
[[noreturn]] void endNow (int status)
{
    std::fflush (nullptr);
    ::close_range (0, ~0U, 0);
    ::_exit (status);
}

// True when a VST3 module is loaded in the process: exit() would run its
// destructors, from pages that may still lie on a share gone silent (one
// that stopped answering while a preload touched them).
bool aPluginModuleIsLoaded()
{
    return ::dl_iterate_phdr (
               [] (dl_phdr_info* info, size_t, void*) {
                   return info->dlpi_name != nullptr && std::strstr (info->dlpi_name, ".vst3/") != nullptr ? 1 : 0;
               },
               nullptr)
           != 0;
}

// The lock below, never released; kept where the leak check sees it still
// held (volatile, so the store is not dropped as never read).
Vst3FormatLock* volatile formatHeldUntilExit = nullptr;

// The format's lock, taken for the rest of the process once free within
// `limit`: no scan is under way in a hosted module then, and none starts.
bool holdTheFormatUntilTheEnd (std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        auto lock = std::make_unique<Vst3FormatLock> (Vst3FormatLock::tryLock);
        if (lock->ownsLock())
        {
            formatHeldUntilExit = lock.release();
            return true;
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

// Deleted among the framework's objects at its shutdown, after the
// application (and the settings it writes as it goes); made once the end
// has begun, so deleted before every object made earlier.
struct EndAtShutdown : juce::DeletedAtShutdown
{
    // The application is gone by then: its return value is kept here.
    explicit EndAtShutdown (int code) : status (code) {}

    ~EndAtShutdown() override
    {
        // Instances a scan kept from being released go now, under the
        // format's lock; while the scan still holds it, the process ends
        // here rather than exit under an instance or a scan. With a hosted
        // module loaded it ends here too: exit() would run its code.
        if (! loaderAnswers (answerLimit) || ! holdTheFormatUntilTheEnd (answerLimit)
            || ! RetiredPluginNodes::releaseLeftNodes() || aPluginModuleIsLoaded())
            endNow (status);
    }

    const int status;
};
} // namespace

namespace standaloneend
{
bool isEnding()
{
    auto* app = juce::JUCEApplicationBase::getInstance();
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return app != nullptr && juce::JUCEApplicationBase::isStandaloneApp() && messages != nullptr
           && messages->hasStopMessageBeenSent();
}

void endHereIfTheLoaderIsHeld()
{
    if (! isEnding())
        return;
    const auto status = juce::JUCEApplicationBase::getInstance()->getApplicationReturnValue();
    static bool armed = false;
    if (! std::exchange (armed, true))
        new EndAtShutdown (status);
    if (! loaderAnswers (answerLimit))
        endNow (status);
}
} // namespace standaloneend
