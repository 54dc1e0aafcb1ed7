#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <juce_events/juce_events.h>

#include "hosting/scan/RemoteCompatList.h"
// The tests' service that never stops sending.
#include "../tests/support/EndlessHttpServer.h"

// The downloaded synth list at the size of a large reply: `count` records
// of about 50 bytes (40,000 make 2 MB).
static void BM_RemoteCompatListParse (benchmark::State& state)
{
    juce::MemoryOutputStream reply;
    reply << "[";
    for (int i = 0; i < (int) state.range (0); ++i)
        reply << "{\"name\":\"Synth " << i << "\",\"tier\":\"" << (i % 2 ? "compatible" : "verified")
              << "\",\"notes\":\"n\"},";
    reply << "]";
    const auto text = reply.toString();
    for (auto _ : state)
        benchmark::DoNotOptimize (parseRemoteCompatList (text));
}
BENCHMARK (BM_RemoteCompatListParse)->Arg (10000)->Arg (40000)->Unit (benchmark::kMillisecond);

// Closing while the synth list is being read: the owner of the download goes
// while a reply without end trickles in. The time is the owner's destruction.
static void BM_CloseWhileReadingTheSynthList (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    EndlessHttpServer trickle (5);
    for (auto _ : state)
    {
        auto fetch = std::make_unique<RemoteCompatFetch> (trickle.getBaseUrl(), [] (CompatMap) {});
        const auto sentBefore = trickle.bytesSent();
        trickle.waitForBytesSent (sentBefore + 64 * 1024, 5000);
        const auto started = std::chrono::steady_clock::now();
        fetch.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count());
    }
}
BENCHMARK (BM_CloseWhileReadingTheSynthList)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
