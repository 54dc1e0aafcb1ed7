#include <gtest/gtest.h>

#include "hosting/PluginHost.h"
#include "support/AllocationCounter.h"
#include "support/RecordingPluginInstance.h"

namespace
{
// A prepared host with a RecordingPluginInstance placed through the same path
// an asynchronous creation ends in.
struct HostFixture : public testing::Test
{
    HostFixture() { host.prepare (48000.0, 64); }

    RecordingPluginInstance* host_ (const juce::String& name = "Recorder")
    {
        auto instance = std::make_unique<RecordingPluginInstance> (name);
        auto* raw = instance.get();
        const auto description = instance->describe();
        bool reported = false;
        host.onPluginInstantiated (std::move (instance), {}, description, [&] (bool ok, const juce::String& message) {
            reported = true;
            EXPECT_TRUE (ok);
            EXPECT_TRUE (message.isEmpty());
        });
        EXPECT_TRUE (reported);
        return raw;
    }

    void runBlock (int numSamples, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        host.processBlock (audio, midi);
    }

    static std::vector<std::pair<int, int>> controllers (const RecordingPluginInstance& p, int block)
    {
        std::vector<std::pair<int, int>> found;
        for (const auto& e : p.events)
            if (e.block == block && e.message.isController())
                found.emplace_back (e.message.getControllerNumber(), e.message.getControllerValue());
        return found;
    }

    PluginHost host;
};

using CC = std::vector<std::pair<int, int>>;
const CC mpeZone15 { { 101, 0 }, { 100, 6 }, { 6, 15 }, { 101, 127 }, { 100, 127 } };
} // namespace

TEST_F (HostFixture, PlacedInstanceGetsTheNextNodeIdAndTheMpeZoneInItsFirstBlock)
{
    auto* first = host_();
    EXPECT_EQ (host.getPluginNodeId(), 101u);
    EXPECT_EQ (host.getPluginName(), "Recorder");

    runBlock (64);
    ASSERT_EQ (first->events.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (first->events[(size_t) i].position, i);
        EXPECT_EQ (first->events[(size_t) i].message.getChannel(), 1);
    }
    EXPECT_EQ (controllers (*first, 0), mpeZone15);

    // A second block carries nothing queued; the plug-in's audio reaches the output.
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer none;
    host.processBlock (audio, none);
    EXPECT_EQ (first->events.size(), 5u);
    EXPECT_FLOAT_EQ (audio.getSample (1, 63), 0.25f);

    host_ ("Second");
    EXPECT_EQ (host.getPluginNodeId(), 102u);
    EXPECT_EQ (host.getPluginName(), "Second");
}

TEST_F (HostFixture, MpeConfigurationClampsAndOnlyTheLastQueueCallIsSent)
{
    auto* p = host_();
    runBlock (64);
    p->events.clear();

    host.queueMpeConfiguration (20);
    host.queueMpeConfiguration (-3);
    runBlock (64);
    EXPECT_EQ (controllers (*p, 1), (CC { { 101, 0 }, { 100, 6 }, { 6, 0 }, { 101, 127 }, { 100, 127 } }));

    host.queueMpeConfiguration (20);
    runBlock (64);
    EXPECT_EQ (controllers (*p, 2)[2], std::make_pair (6, 15));
}

TEST_F (HostFixture, QueuedMessagesBeyondAShortBlockMoveToTheNextInOrder)
{
    auto* p = host_();
    runBlock (3);
    runBlock (3);
    ASSERT_EQ (p->events.size(), 5u);
    const std::pair<int, int> expected[] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 } };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (p->events[i].block, expected[i].first);
        EXPECT_EQ (p->events[i].position, expected[i].second);
    }
    EXPECT_EQ (controllers (*p, 0).size() + controllers (*p, 1).size(), 5u);
    CC all = controllers (*p, 0);
    for (auto c : controllers (*p, 1))
        all.push_back (c);
    EXPECT_EQ (all, mpeZone15);
}

TEST_F (HostFixture, CallersNoteAtSampleZeroComesBeforeTheConfiguration)
{
    auto* p = host_();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100), 64); // beyond the block: not passed
    const auto before = midi.getNumEvents();
    runBlock (64, midi);

    ASSERT_EQ (p->events.size(), 6u);
    EXPECT_TRUE (p->events[0].message.isNoteOn());
    EXPECT_TRUE (p->events[1].message.isController());
    EXPECT_EQ (midi.getNumEvents(), before);
}

TEST_F (HostFixture, UnloadForgetsThePluginButKeepsRecentPathsAndCounters)
{
    host.unloadHostedPlugin(); // nothing hosted: nothing changes
    host.filePath = "/a/b.vst3";
    host.unloadHostedPlugin();
    EXPECT_EQ (host.filePath, "/a/b.vst3");

    host_();
    host.recentPaths.add ("/a/b.vst3");
    host.unloadHostedPlugin();
    EXPECT_FALSE (host.isPluginLoaded());
    EXPECT_EQ (host.getPluginInstance(), nullptr);
    EXPECT_TRUE (host.getPluginName().isEmpty());
    EXPECT_TRUE (host.filePath.isEmpty());
    EXPECT_EQ (host.recentPaths, juce::StringArray ("/a/b.vst3"));
    host.queueMpeConfiguration (15); // nothing hosted: nothing queued

    auto* p = host_();
    EXPECT_EQ (host.getPluginNodeId(), 102u);
    runBlock (64);
    EXPECT_EQ (controllers (*p, 0), mpeZone15);
}

TEST (PluginHostRecentPaths, NewestFirstOnceEachAtMostTen)
{
    PluginHost host;
    for (int i = 0; i < 11; ++i)
        host.addRecentPath ("/p" + juce::String (i) + ".vst3");
    ASSERT_EQ (host.recentPaths.size(), 10);
    EXPECT_EQ (host.recentPaths[0], "/p10.vst3");
    EXPECT_FALSE (host.recentPaths.contains ("/p0.vst3"));

    host.addRecentPath ("/p5.vst3");
    host.addRecentPath ("/P5.vst3"); // another spelling is another path
    EXPECT_EQ (host.recentPaths.size(), 10);
    EXPECT_EQ (host.recentPaths[0], "/P5.vst3");
    EXPECT_EQ (host.recentPaths[1], "/p5.vst3");
    EXPECT_EQ (std::count (host.recentPaths.begin(), host.recentPaths.end(), juce::String ("/p5.vst3")), 1);
}

TEST_F (HostFixture, LearnPicksTheParameterThatMovedMost)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> moves;
        int expected;
    };
    const Case cases[] = {
        { "largest move wins", { { 1, 0.6f }, { 3, 0.9f } }, 3 },
        { "a tie goes to the lower index", { { 2, 0.8f }, { 1, 0.8f } }, 1 },
        { "0.0008 is below the threshold", { { 0, 0.5008f } }, -1 },
        { "nothing moved", {}, -1 },
    };

    auto* p = host_();
    for (const auto& c : cases)
    {
        for (auto* param : p->getParameters())
            param->setValue (0.5f);
        host.beginParameterLearn();
        for (auto [index, value] : c.moves)
            p->getParameters()[index]->setValue (value);
        juce::String name = "untouched";
        EXPECT_EQ (host.finishParameterLearn (name), c.expected) << c.what;
        if (c.expected >= 0)
        {
            EXPECT_EQ (name, p->getParameters()[c.expected]->getName (128)) << c.what;
        }
    }

    host.beginParameterLearn();
    p->getParameters()[0]->setValue (0.0f);
    host.unloadHostedPlugin();
    juce::String name;
    EXPECT_EQ (host.finishParameterLearn (name), -1);
    EXPECT_EQ (host.finishParameterLearn (name), -1);
}

TEST_F (HostFixture, DumpWritesTheStateBlockOnlyWhenThereIsOne)
{
    const auto file = juce::File::createTempFile ("dump");
    EXPECT_FALSE (host.dumpPluginState (file));

    auto* p = host_();
    EXPECT_FALSE (host.dumpPluginState (file));
    p->state.replaceAll ("abc", 3);
    EXPECT_TRUE (host.dumpPluginState (file));
    EXPECT_EQ (file.loadFileAsString(), "abc");
    file.deleteFile();
}

TEST_F (HostFixture, BlockProcessingAllocatesNothingOnceRunning)
{
    host_();
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 3);
    for (int i = 0; i < 4; ++i)
        host.processBlock (audio, midi);

    host.queueMpeConfiguration (15);
    ScopedAllocationCount count;
    for (int i = 0; i < 8; ++i)
        host.processBlock (audio, midi);
    EXPECT_EQ (count.count(), 0);
}

TEST (PluginHostConcurrency, UnloadWaitsForTheAudioThreadsAccess)
{
    PluginHost host;
    host.prepare (48000.0, 32);
    auto instance = std::make_unique<RecordingPluginInstance>();
    const auto description = instance->describe();
    host.onPluginInstantiated (std::move (instance), {}, description, {});

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        while (! stop)
        {
            host.processBlock (buffer, midi);
            const PluginHost::ScopedInstanceAccess access (host);
            if (auto* p = access.get())
                p->getParameters()[0]->setValue (0.3f);
            ++blocks;
        }
    });

    while (blocks < 20)
        std::this_thread::yield();
    host.queueMpeConfiguration (15);
    host.unloadHostedPlugin();
    EXPECT_FALSE (host.isPluginLoaded());
    stop = true;
    audio.join();
}
