/*
 * Drives PluginHost with a RecordingPluginInstance placed through onPluginInstantiated and checks
 * what the instance hears. A new instance gets the next node ID and a queued MPE zone setup of
 * five controller messages, each in a call of its own. Controller and pitch changes split a block
 * into sub-blocks so that each value lands at its own sample, and the play-head position moves on
 * per sub-block while playing. Further tests cover unload, recent paths, parameter learn, state
 * dumps, allocation-free processing, and unloading while the audio thread holds the instance.
 */
#include <gtest/gtest.h>

#include "engine/BlockMidiRoom.h"
#include "hosting/PluginHost.h"
#include "support/AllocationCounter.h"
#include "support/RecordingPluginInstance.h"

namespace
{
// A prepared host with a RecordingPluginInstance placed through the same path
// an asynchronous creation ends in.
struct HostFixture : public testing::Test
{
    // Every fixture test runs at 48 kHz with blocks of up to 64 samples.
    HostFixture() { host.prepare (48000.0, 64); }

    // The completion must have run before onPluginInstantiated returns, which is why a lambda
    // capturing a local by reference is acceptable here. The host owns the instance, and the raw
    // pointer stays valid until the next placement or unload.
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
        // A cleared stereo buffer. The MIDI is taken by value, so the caller's buffer is never the
        // one the host sees.
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        host.processBlock (audio, midi);
    }

    // The controllers the plug-in heard, in order.
    static std::vector<std::pair<int, int>> controllers (const RecordingPluginInstance& p)
    {
        std::vector<std::pair<int, int>> found;
        for (const auto& e : p.events)
            if (e.message.isController())
                found.emplace_back (e.message.getControllerNumber(), e.message.getControllerValue());
        return found;
    }

    // Where the plug-in's calls started, counted from its first sample.
    static std::vector<juce::int64> callStarts (const RecordingPluginInstance& p)
    {
        std::vector<juce::int64> starts;
        for (const auto& c : p.calls)
            starts.push_back (c.firstSample);
        return starts;
    }

    PluginHost host;
};

// A host transport set by hand.
struct FixedPlayHead : public juce::AudioPlayHead
{
    // Returns the same hand-set position on every call, so tests can change info between blocks.
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

// What the plug-in heard: where (counted from its first sample) and what.
struct Heard
{
    juce::int64 sample;
    std::vector<juce::uint8> bytes;
    // Needed for EXPECT_EQ on vectors of Heard; the stream operator below prints the sample and
    // raw bytes when a check fails.
    bool operator== (const Heard& o) const { return sample == o.sample && bytes == o.bytes; }
};

std::ostream& operator<< (std::ostream& out, const Heard& h)
{
    out << "{" << h.sample << ":";
    for (auto b : h.bytes)
        out << " " << (int) b;
    return out << "}";
}

Heard at (juce::int64 sample, const juce::MidiMessage& m)
{
    return { sample, { m.getRawData(), m.getRawData() + m.getRawDataSize() } };
}

// Keeps only events at or after from, which is used to skip what earlier blocks delivered.
std::vector<Heard> heard (const RecordingPluginInstance& p, juce::int64 from = 0)
{
    std::vector<Heard> found;
    for (const auto& e : p.events)
        if (e.sample >= from)
            found.push_back (at (e.sample, e.message));
    return found;
}

using CC = std::vector<std::pair<int, int>>;
// Selects registered parameter 0/6 with CC 101/100, sends 15 as data entry, then deselects with
// 127/127.
const CC mpeZone15 { { 101, 0 }, { 100, 6 }, { 6, 15 }, { 101, 127 }, { 100, 127 } };
} // namespace

TEST_F (HostFixture, PlacedInstanceGetsTheNextNodeIdAndTheMpeZoneInItsFirstBlock)
{
    auto* first = host_();
    // The first placement gets node ID 101.
    EXPECT_EQ (host.getPluginNodeId(), 101u);
    EXPECT_EQ (host.getPluginName(), "Recorder");

    // Each part of the parameter-number sequence in a call of its own, at
    // its own sample.
    runBlock (64);
    // The queued zone splits the first block into five calls that start at samples 0 to 4. Each
    // message sits at the first sample of its own call, on channel 1.
    ASSERT_EQ (first->events.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (first->events[(size_t) i].sample, i);
        EXPECT_EQ (first->events[(size_t) i].block, i);
        EXPECT_EQ (first->events[(size_t) i].message.getChannel(), 1);
    }
    EXPECT_EQ (controllers (*first), mpeZone15);
    EXPECT_EQ (callStarts (*first), (std::vector<juce::int64> { 0, 1, 2, 3, 4 }));

    // A second block carries nothing queued: one call; the plug-in's audio
    // reaches the output.
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer none;
    host.processBlock (audio, none);
    EXPECT_EQ (first->events.size(), 5u);
    // Six calls in total: five from the first block, plus one for the second block, which has
    // nothing queued.
    EXPECT_EQ (first->calls.size(), 6u);
    EXPECT_FLOAT_EQ (audio.getSample (1, 63), 0.25f);

    // Placing another instance replaces the first, and the node ID moves on to 102.
    host_ ("Second");
    EXPECT_EQ (host.getPluginNodeId(), 102u);
    EXPECT_EQ (host.getPluginName(), "Second");
}

TEST_F (HostFixture, MpeConfigurationClampsAndOnlyTheLastQueueCallIsSent)
{
    auto* p = host_();
    runBlock (64);
    p->events.clear();

    // Only the last queued value is sent, and it is clamped: -3 becomes 0, and later 20 becomes
    // 15.
    host.queueMpeConfiguration (20);
    host.queueMpeConfiguration (-3);
    runBlock (64);
    EXPECT_EQ (controllers (*p), (CC { { 101, 0 }, { 100, 6 }, { 6, 0 }, { 101, 127 }, { 100, 127 } }));
    p->events.clear();

    host.queueMpeConfiguration (20);
    runBlock (64);
    // Index 2 is the data-entry message that carries the zone size.
    EXPECT_EQ (controllers (*p)[2], std::make_pair (6, 15));
}

TEST_F (HostFixture, QueuedMessagesBeyondAShortBlockMoveToTheNextInOrder)
{
    auto* p = host_();
    // With 3-sample blocks, the first block carries the messages at samples 0, 1 and 2. The last
    // two wait and arrive at samples 3 and 4 of the next block, in their original order.
    runBlock (3);
    runBlock (3);
    ASSERT_EQ (p->events.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (p->events[i].sample, (juce::int64) i);
    EXPECT_EQ (controllers (*p), mpeZone15);
}

TEST_F (HostFixture, CallersNoteAtSampleZeroComesBeforeTheConfiguration)
{
    auto* p = host_();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
    // Sample 64 lies past the end of a 64-sample block, so this note is never passed on.
    midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100), 64); // beyond the block: not passed
    const auto before = midi.getNumEvents();
    runBlock (64, midi);

    // Six events: the caller's note at sample 0 first, then the five zone messages.
    ASSERT_EQ (p->events.size(), 6u);
    EXPECT_TRUE (p->events[0].message.isNoteOn());
    EXPECT_TRUE (p->events[1].message.isController());
    EXPECT_EQ (midi.getNumEvents(), before);
}

//==== Sub-blocks ==============================================================
TEST_F (HostFixture, ControllerChangesSplitTheBlockSoEachValueArrivesAtItsOwnSampleInOrder)
{
    using M = juce::MidiMessage;
    const auto on = [] (int ch, int note) { return M::noteOn (ch, note, (juce::uint8) 100); };
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, M>> block; // sample, message
        std::vector<juce::int64> calls;       // where the plug-in's calls start
        std::vector<Heard> expected;
    };
    // Messages never reorder; a split only pushes them later. In the last case the four parts of
    // one parameter-number sequence take samples 8 to 11, and the channel 3 controller and the
    // note queued at 9 both land at 12.
    const Case cases[] = {
        { "notes alone: one call, at their samples",
          { { 5, on (2, 60) }, { 40, M::noteOff (3, 61) } },
          { 0 },
          { at (5, on (2, 60)), at (40, M::noteOff (3, 61)) } },
        { "a call starts at each controller's sample; notes keep theirs inside it",
          { { 10, M::pitchWheel (2, 9000) }, { 15, on (3, 62) }, { 17, M::noteOff (3, 62) }, { 30, M::controllerEvent (3, 74, 90) } },
          { 0, 10, 30 },
          { at (10, M::pitchWheel (2, 9000)), at (15, on (3, 62)), at (17, M::noteOff (3, 62)), at (30, M::controllerEvent (3, 74, 90)) } },
        { "a second value of a channel's controller moves on by a sample; other channels join it",
          { { 10, M::pitchWheel (2, 8000) }, { 10, M::pitchWheel (2, 9000) }, { 10, M::pitchWheel (3, 7000) } },
          { 0, 10, 11 },
          { at (10, M::pitchWheel (2, 8000)), at (11, M::pitchWheel (2, 9000)), at (11, M::pitchWheel (3, 7000)) } },
        { "a controller after a note of its channel follows it a sample later",
          { { 10, on (2, 60) }, { 10, M::channelPressureChange (3, 50) }, { 10, M::pitchWheel (2, 9000) } },
          { 0, 10, 11 },
          { at (10, on (2, 60)), at (10, M::channelPressureChange (3, 50)), at (11, M::pitchWheel (2, 9000)) } },
        { "each parameter-number part in a call of its own, in order",
          { { 8, M::controllerEvent (2, 101, 0) }, { 8, M::controllerEvent (2, 100, 0) }, { 8, M::controllerEvent (2, 6, 24) },
            { 8, M::controllerEvent (2, 38, 0) }, { 8, M::controllerEvent (3, 74, 5) }, { 9, on (2, 60) } },
          { 0, 8, 9, 10, 11, 12 },
          { at (8, M::controllerEvent (2, 101, 0)), at (9, M::controllerEvent (2, 100, 0)), at (10, M::controllerEvent (2, 6, 24)),
            at (11, M::controllerEvent (2, 38, 0)), at (12, M::controllerEvent (3, 74, 5)), at (12, on (2, 60)) } },
    };

    for (const auto& c : cases)
    {
        // Each case places a fresh instance named after the case. The first 64-sample block only
        // delivers that instance's zone setup, which is then cleared away.
        auto* p = host_ (c.what);
        runBlock (64); // the queued MPE zone
        p->events.clear();
        p->calls.clear();
        // samplesDone is the instance's running sample count, used to turn absolute positions into
        // offsets within this block.
        const auto first = p->samplesDone;

        juce::MidiBuffer midi;
        for (const auto& [sample, message] : c.block)
            midi.addEvent (message, sample);
        runBlock (64, midi);

        std::vector<juce::int64> calls;
        for (const auto& call : p->calls)
            calls.push_back (call.firstSample - first);
        EXPECT_EQ (calls, c.calls) << c.what;
        auto got = heard (*p, first);
        for (auto& h : got)
            h.sample -= first;
        EXPECT_EQ (got, c.expected) << c.what;
    }
}

TEST_F (HostFixture, PlayHeadMovesOnWithEachSubBlockWhilePlaying)
{
    FixedPlayHead head;
    head.info.setTimeInSamples (48000);
    head.info.setTimeInSeconds (1.0);
    head.info.setPpqPosition (2.0);
    head.info.setBpm (120.0);
    host.setPlayHead (&head);
    auto* p = host_();
    runBlock (64);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (2, 9000), 16);
    midi.addEvent (juce::MidiMessage::pitchWheel (2, 9500), 48);
    // While playing, each sub-block's position is moved by its start. At offset 16 that gives
    // 48016 samples, 1 + 16/48000 seconds, and 2 + 16/24000 quarter notes, since at 120 bpm a
    // quarter note is 24000 samples. While stopped, all three calls get the unmoved position.
    for (const bool playing : { true, false })
    {
        head.info.setIsPlaying (playing);
        p->calls.clear();
        runBlock (64, midi);
        ASSERT_EQ (p->calls.size(), 3u);
        const int starts[] = { 0, 16, 48 };
        for (size_t i = 0; i < 3; ++i)
        {
            const int offset = playing ? starts[i] : 0;
            const auto& position = p->calls[i].position;
            ASSERT_TRUE (position.hasValue());
            EXPECT_EQ (*position->getTimeInSamples(), 48000 + offset) << playing;
            EXPECT_DOUBLE_EQ (*position->getTimeInSeconds(), 1.0 + offset / 48000.0) << playing;
            EXPECT_DOUBLE_EQ (*position->getPpqPosition(), 2.0 + offset / 24000.0) << playing;
        }
    }
    host.setPlayHead (nullptr);
}

TEST_F (HostFixture, WhatDoesNotFitIntoAShortBlockStartsTheNextInOrder)
{
    auto* p = host_();
    runBlock (64);
    p->events.clear();
    const auto first = p->samplesDone;

    juce::MidiBuffer midi;
    // Eight parameter-number parts at sample 0 need eight samples, which is more than one 4-sample
    // block. They spill over the next two blocks in order, and the note queued at 3 waits behind
    // them and arrives at 7.
    for (const int ch : { 2, 3 })
        for (const auto& [cc, value] : CC { { 101, 0 }, { 100, 0 }, { 6, 24 }, { 38, 0 } })
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, cc, value), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 3);
    runBlock (4, midi);
    runBlock (4);
    runBlock (4);

    std::vector<juce::int64> samples;
    for (const auto& h : heard (*p, first))
        samples.push_back (h.sample - first);
    EXPECT_EQ (samples, (std::vector<juce::int64> { 0, 1, 2, 3, 4, 5, 6, 7, 7 }));
    EXPECT_EQ (controllers (*p), (CC { { 101, 0 }, { 100, 0 }, { 6, 24 }, { 38, 0 }, { 101, 0 }, { 100, 0 }, { 6, 24 }, { 38, 0 } }));
    EXPECT_TRUE (p->events.back().message.isNoteOn());
}

TEST_F (HostFixture, UnloadForgetsThePluginButKeepsRecentPathsAndCounters)
{
    // With nothing hosted, unload leaves even filePath alone.
    host.unloadHostedPlugin(); // nothing hosted: nothing changes
    host.filePath = "/a/b.vst3";
    host.unloadHostedPlugin();
    EXPECT_EQ (host.filePath, "/a/b.vst3");

    host_();
    host.recentPaths.add ("/a/b.vst3");
    // With a plug-in hosted, unload clears the instance, its name and filePath, but keeps
    // recentPaths.
    host.unloadHostedPlugin();
    EXPECT_FALSE (host.isPluginLoaded());
    EXPECT_EQ (host.getPluginInstance(), nullptr);
    EXPECT_TRUE (host.getPluginName().isEmpty());
    EXPECT_TRUE (host.filePath.isEmpty());
    EXPECT_EQ (host.recentPaths, juce::StringArray ("/a/b.vst3"));
    // This queues nothing, since the next placement hears only its own single zone setup.
    host.queueMpeConfiguration (15); // nothing hosted: nothing queued

    auto* p = host_();
    // The node ID counter is not reset by an unload.
    EXPECT_EQ (host.getPluginNodeId(), 102u);
    runBlock (64);
    EXPECT_EQ (controllers (*p), mpeZone15);
}

// The list is capped at 10 and ordered newest first. Re-adding an existing path moves it to the
// front without duplicating it, while a spelling that differs in case is a new path and pushes out
// the oldest.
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
    // A move of 0.0008 from 0.5 is under the learn threshold. Between equal moves, the lower
    // parameter index wins.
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
        // On a hit, name receives the parameter's name; on a miss (-1) it is left untouched.
        EXPECT_EQ (host.finishParameterLearn (name), c.expected) << c.what;
        if (c.expected >= 0)
        {
            EXPECT_EQ (name, p->getParameters()[c.expected]->getName (128)) << c.what;
        }
    }

    host.beginParameterLearn();
    p->getParameters()[0]->setValue (0.0f);
    // Unloading between begin and finish makes finish return -1, and calling finish again still
    // returns -1.
    host.unloadHostedPlugin();
    juce::String name;
    EXPECT_EQ (host.finishParameterLearn (name), -1);
    EXPECT_EQ (host.finishParameterLearn (name), -1);
}

TEST_F (HostFixture, DumpWritesTheStateBlockOnlyWhenThereIsOne)
{
    const auto file = juce::File::createTempFile ("dump");
    // With nothing hosted, or with an empty state block, no file is written and the call returns
    // false.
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
    FixedPlayHead head;
    head.info.setIsPlaying (true);
    head.info.setTimeInSamples (0);
    host.setPlayHead (&head);
    host_();
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 3);
    // Four warm-up blocks let buffers reach their working size before allocations are counted.
    for (int i = 0; i < 4; ++i)
        host.processBlock (audio, midi);

    host.queueMpeConfiguration (15);
    ScopedAllocationCount count;
    for (int i = 0; i < 8; ++i)
        host.processBlock (audio, midi);
    EXPECT_EQ (count.count(), 0);

    // Sub-blocks: a busy block of every kind of split, and one so full of
    // parameter numbers that the rest moves on to the next block.
    juce::MidiBuffer busy;
    // Sixteen steps times fourteen channels times five messages, plus 64 parameter-number parts at
    // sample 60 that cannot all fit and move on to the next block.
    for (int step = 0; step < 64; step += 4)
        for (int ch = 2; ch <= 15; ++ch)
        {
            busy.addEvent (juce::MidiMessage::pitchWheel (ch, 8192 + step * 10 + ch), step);
            busy.addEvent (juce::MidiMessage::channelPressureChange (ch, step), step);
            busy.addEvent (juce::MidiMessage::controllerEvent (ch, 74, step + 1), step);
            busy.addEvent (juce::MidiMessage::pitchWheel (ch, 8000), step);
            busy.addEvent (juce::MidiMessage::noteOn (ch, 40 + step, (juce::uint8) 100), step);
        }
    for (int ch = 1; ch <= 16; ++ch)
        for (const int cc : { 101, 100, 6, 38 })
            busy.addEvent (juce::MidiMessage::controllerEvent (ch, cc, 0), 60);
    // One unmeasured pass with the busy block lets the sub-block storage grow before the count
    // starts.
    host.processBlock (audio, busy);

    ScopedAllocationCount subBlocks;
    for (int i = 0; i < 8; ++i)
        host.processBlock (audio, busy);
    EXPECT_EQ (subBlocks.count(), 0);
    host.setPlayHead (nullptr);
}

// The busiest block the processor can hand over (its whole MIDI room) with a
// lead-in in front of it, as for a synth placed mid-run: neither the host's
// copy nor the instrument's sub-blocks grow on the audio thread.
TEST_F (HostFixture, TheBusiestBlockWithALeadInAllocatesNothing)
{
    auto* p = host_();
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer none;
    host.processBlock (audio, none);

    juce::MidiBuffer busiest, leadIn;
    busiest.ensureSize (blockMidiRoom::blockBytes);
    leadIn.ensureSize (blockMidiRoom::leadInBytes);
    // Notes are added until one more (9 bytes of MidiBuffer data for a 3-byte message) would pass
    // the room, so each buffer ends as full as its preset size allows.
    for (int i = 0; busiest.data.size() + 9 <= blockMidiRoom::blockBytes; ++i)
        busiest.addEvent (juce::MidiMessage::noteOn (2 + i % 14, i % 128, (juce::uint8) 100), (i / 128) % 64);
    for (int i = 0; leadIn.data.size() + 9 <= blockMidiRoom::leadInBytes; ++i)
        leadIn.addEvent (juce::MidiMessage::noteOn (2 + i % 14, i % 128, (juce::uint8) 90), 0);
    p->events.clear();

    ScopedAllocationCount count;
    // The lead-in is passed as the third argument, and processBlock reports success.
    EXPECT_TRUE (host.processBlock (audio, busiest, &leadIn));
    EXPECT_EQ (count.count(), 0);
    EXPECT_FALSE (p->events.empty());
}

TEST (PluginHostConcurrency, UnloadWaitsForTheAudioThreadsAccess)
{
    PluginHost host;
    host.prepare (48000.0, 32);
    auto instance = std::make_unique<RecordingPluginInstance>();
    const auto description = instance->describe();
    // No completion is given here, since nothing checks the report.
    host.onPluginInstantiated (std::move (instance), {}, description, {});

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        while (! stop)
        {
            host.processBlock (buffer, midi);
            // ScopedInstanceAccess holds the hosted instance while it is in scope. Its get() can
            // be null, so the loop keeps running after the unload below.
            const PluginHost::ScopedInstanceAccess access (host);
            if (auto* p = access.get())
                p->getParameters()[0]->setValue (0.3f);
            ++blocks;
        }
    });

    // Waits until the audio thread has run at least 20 blocks, so the unload lands while it is
    // busy.
    while (blocks < 20)
        std::this_thread::yield();
    host.queueMpeConfiguration (15);
    host.unloadHostedPlugin();
    EXPECT_FALSE (host.isPluginLoaded());
    stop = true;
    audio.join();
}
