#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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
    enum class Then { nothingElse, anotherHostLives, aHostIsMadeAgain, theProgramEnds };
    const struct
    {
        const char* name;
        Then then;
    } cases[] = {
        { "no host is left, and nothing else happens", Then::nothingElse },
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

// A host removing two instances at once, each on a thread of its own, while
// a scan holds the format, with or without another instance left: every
// hosted instance is released once the scan lets go, and no holder's end
// touches another holder that is gone by then.
TEST (RetiredPluginNodes, HostsGoneAtOnceOnTwoThreadsDuringAScanAreAllReleasedOnceItEnds)
{
    constexpr int pairs = 20;
    for (const bool anotherLives : { false, true })
    {
        SCOPED_TRACE (anotherLives ? "another host still lives" : "no host is left");
        std::vector<std::shared_ptr<std::atomic<bool>>> released;
        std::vector<std::unique_ptr<PluginHost>> hosts[2];
        for (int i = 0; i < pairs; ++i)
            for (auto& side : hosts)
            {
                released.push_back (std::make_shared<std::atomic<bool>> (false));
                side.push_back (hostWithAnInstance (released.back()));
            }
        auto other = anotherLives ? std::make_unique<PluginHost>() : nullptr;

        ScanHoldingTheFormat scan;
        // Both threads end the hosts of a pair together.
        std::atomic<int> arrived { 0 };
        const auto endSide = [&] (std::vector<std::unique_ptr<PluginHost>>& side) {
            for (int i = 0; i < pairs; ++i)
            {
                arrived.fetch_add (1);
                while (arrived.load() < 2 * (i + 1))
                    std::this_thread::yield();
                side[(size_t) i].reset();
            }
        };
        std::thread first (endSide, std::ref (hosts[0])), second (endSide, std::ref (hosts[1]));
        first.join();
        second.join();
        runMessageLoopFor (300);
        const auto allReleased = [&released] {
            return std::all_of (released.begin(), released.end(), [] (const auto& r) { return r->load(); });
        };
        const auto noneReleased = std::none_of (released.begin(), released.end(), [] (const auto& r) { return r->load(); });
        EXPECT_TRUE (noneReleased) << "released while the scan held the format";

        scan.end();
        EXPECT_TRUE (waitFor (allReleased, 4000)) << "not all released";
        EXPECT_TRUE (RetiredPluginNodes::releaseLeftNodes()) << "a node is still left";
    }
}
