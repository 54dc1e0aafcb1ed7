#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "gui/WaitFor.h"
#include "hosting/PluginHost.h"
#include "hosting/RetiredPluginNodes.h"
#include "support/ScanHoldingTheFormat.h"
#include "support/RecordingPluginInstance.h"

// A host that goes while a scan holds the VST3 format (its loader may sit on
// a silent share for as long as it likes) does not wait for the scan, and
// cannot release its hosted instance then: the instance is released under
// the format's lock once the scan lets go, by whoever is still there to do
// it, and never by waiting.

namespace
{
// A hosted instance that says when it is released.
struct WatchedInstance : RecordingPluginInstance
{
    explicit WatchedInstance (std::shared_ptr<std::atomic<bool>> flag) : released (std::move (flag)) {}
    ~WatchedInstance() override { *released = true; }
    std::shared_ptr<std::atomic<bool>> released;
};

// A host with a watched instance placed, as a creation places one.
std::unique_ptr<PluginHost> hostWithAnInstance (std::shared_ptr<std::atomic<bool>> released)
{
    auto host = std::make_unique<PluginHost>();
    auto instance = std::make_unique<WatchedInstance> (std::move (released));
    const auto description = instance->describe();
    host->onPluginInstantiated (std::move (instance), {}, description, {});
    return host;
}

} // namespace

TEST (RetiredPluginNodes, AHostGoneDuringAScanHasItsInstanceReleasedOnceTheScanEndsWithoutWaiting)
{
    enum class Then { anotherHostLives, aHostIsMadeAgain, theProgramEnds };
    const struct
    {
        const char* name;
        Then then;
    } cases[] = {
        { "another host still lives", Then::anotherHostLives },
        { "the processor is made again", Then::aHostIsMadeAgain },
        { "the standalone program ends", Then::theProgramEnds },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto released = std::make_shared<std::atomic<bool>> (false);
        auto host = hostWithAnInstance (released);
        ASSERT_TRUE (host->isPluginLoaded());
        std::unique_ptr<PluginHost> other;
        if (c.then == Then::anotherHostLives)
            other = std::make_unique<PluginHost>();

        ScanHoldingTheFormat scan;
        const auto start = std::chrono::steady_clock::now();
        host.reset();
        EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds ((int) (500 * sanitizerSlowdown)))
            << "the host's end waited for the scan";
        EXPECT_FALSE (*released) << "released while the scan held the format";

        if (c.then == Then::aHostIsMadeAgain)
            other = std::make_unique<PluginHost>();
        if (c.then == Then::theProgramEnds)
        {
            EXPECT_FALSE (RetiredPluginNodes::releaseLeftNodes());
        }
        runMessageLoopFor (600);
        EXPECT_FALSE (*released) << "released while the scan held the format";

        scan.end();
        if (c.then == Then::theProgramEnds)
        {
            EXPECT_TRUE (RetiredPluginNodes::releaseLeftNodes());
        }
        EXPECT_TRUE (waitFor ([&] { return released->load(); }, 4000)) << "never released";
        EXPECT_TRUE (RetiredPluginNodes::releaseLeftNodes()) << "a node is still left";
    }
}
