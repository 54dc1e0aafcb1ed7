/*
 * Tests the audition server that each processor owns: a WebSocket client sends a clip, the server
 * decodes it, and the processor holds it as pending (clipPending) until takeAuditionClip hands it
 * over once. Every test first moves the server to a free port through moveToFreePort and then
 * waits on clipPending with waitForClip. The cases cover a later clip replacing one not yet taken,
 * two instances contending for one port, destroying the processor while clients keep sending, and
 * resident memory staying flat across hundreds of clips.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "files/AuditionTestMessages.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/WebSocketTestClient.h"
#include "support/ResidentMemory.h"
#include "support/SanitizerSlowdown.h"

using namespace auditionTest;
using Ms = std::chrono::milliseconds;

namespace
{
// The processor's own server, moved to a free port: the fixed one may be
// held by another program or test run on this machine.
unsigned short moveToFreePort (NoctavelleAudioProcessor& processor)
{
    // start reads port, so it is set while the server is stopped; 0 lets the system pick any free
    // port, read back with getListeningPort, and 0 is returned when start fails.
    processor.auditionServer.stop();
    processor.auditionServer.port = 0;
    if (! processor.auditionServer.start())
        return 0;
    return processor.auditionServer.getListeningPort();
}

bool waitForClip (NoctavelleAudioProcessor& processor, Ms limit = Ms (5000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // Polls every 5 ms; false once the limit passes with no clip waiting.
    while (! processor.clipPending.load())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (Ms (5));
    }
    return true;
}

} // namespace

TEST (ProcessorAudition, AClipSentOverTheNetworkWaitsInTheProcessor)
{
    NoctavelleAudioProcessor processor;
    EXPECT_EQ (processor.auditionServer.port, AuditionServer::defaultPort);
    const auto port = moveToFreePort (processor);
    ASSERT_NE (port, 0);

    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    ASSERT_TRUE (client.send (message (base64 (midiFile (480, { { { 0, true, 64 }, { 960, false, 64 } } })), "first")));
    // Waiting until the first clip is pending before sending the second makes the second replace
    // it rather than race it.
    ASSERT_TRUE (waitForClip (processor));
    ASSERT_TRUE (client.send (oneNoteMessage ("second")));

    // The later clip replaces one not taken yet.
    std::vector<NoteData> notes;
    juce::String name;
    const auto end = std::chrono::steady_clock::now() + Ms (5000);
    while (name != "second" && std::chrono::steady_clock::now() < end)
    {
        // takeAuditionClip returns false while nothing is pending, so the loop keeps polling until
        // the second clip has come in.
        if (! processor.takeAuditionClip (notes, name))
            std::this_thread::sleep_for (Ms (5));
    }
    EXPECT_EQ (name, "second");
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_FALSE (processor.takeAuditionClip (notes, name)) << "taken once";
}

TEST (ProcessorAudition, TwoInstancesInOneProcessShareNoPort)
{
    auto first = std::make_unique<NoctavelleAudioProcessor>();
    auto second = std::make_unique<NoctavelleAudioProcessor>();
    // Two instances cannot both hold the one default port.
    EXPECT_FALSE (first->auditionServer.isRunning() && second->auditionServer.isRunning());

    const auto port = moveToFreePort (*first);
    ASSERT_NE (port, 0);
    second->auditionServer.stop();
    second->auditionServer.port = port;
    // Starting on the port the first instance holds fails, leaving the second without a server.
    EXPECT_FALSE (second->auditionServer.start());

    // The instance without a server still works and goes away cleanly.
    second->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    second->processBlock (buffer, midi);
    second.reset();

    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (port));
    ASSERT_TRUE (client.send (oneNoteMessage()));
    EXPECT_TRUE (waitForClip (*first));
}

TEST (ProcessorAuditionLifetime, DestroyedWhileClientsAreSending)
{
    for (int round = 0; round < 3; ++round)
    {
        auto processor = std::make_unique<NoctavelleAudioProcessor>();
        const auto port = moveToFreePort (*processor);
        ASSERT_NE (port, 0);

        std::atomic<int> sent { 0 };
        std::vector<std::thread> senders;
        for (int s = 0; s < 3; ++s)
            senders.emplace_back ([&, port]
            {
                WebSocketTestClient client;
                if (! client.connect (port))
                    return;
                const auto clip = message (base64 (manyNotes (500)));
                while (client.send (clip, Ms (2000)))
                    ++sent;
            });

        // A pending clip shows the server is receiving before the processor is destroyed under it.
        ASSERT_TRUE (waitForClip (*processor));
        const auto start = std::chrono::steady_clock::now();
        processor.reset();
        const auto took = std::chrono::duration_cast<Ms> (std::chrono::steady_clock::now() - start);

        for (auto& t : senders)
            t.join(); // each ends once its connection is gone
        EXPECT_GT (sent.load(), 0);
        EXPECT_LT (took.count(), 2000 * sanitizerSlowdown) << "destroying the processor does not wait on its clients";
    }
}

TEST (ProcessorAudition, ClipsBackToBackLeaveTheMemoryWhereItWas)
{
    NoctavelleAudioProcessor processor;
    processor.auditionServer.stop();

    // The processor's own hand-over, counted on its way.
    std::atomic<int> received { 0 };
    // Keeps the processor's own hand-over through receiveAuditionClip but counts each clip, so the
    // test knows when every clip sent has arrived.
    processor.auditionServer.onNotes = [&] (std::vector<NoteData> notes, const juce::String& name)
    {
        processor.receiveAuditionClip (std::move (notes), name);
        ++received;
    };
    processor.auditionServer.port = 0;
    ASSERT_TRUE (processor.auditionServer.start());

    WebSocketTestClient client;
    ASSERT_TRUE (client.connect (processor.auditionServer.getListeningPort()));
    const auto clip = message (base64 (manyNotes (2000)));

    auto sendClips = [&] (int count)
    {
        const int target = received.load() + count;
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (client.send (clip, Ms (60000))); // the server reads as fast as it decodes
        const auto end = std::chrono::steady_clock::now() + Ms (60000);
        while (received.load() < target && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (Ms (5));
        ASSERT_EQ (received.load(), target);
    };

    // Only growth after the warm-up is measured: 200 clips of 2000 notes must grow resident memory
    // by under 8 MB.
    sendClips (20); // warm-up: buffers and the allocator settle
    const auto before = residentBytes();
    sendClips (200);
    const auto growth = residentBytes() - before;

    std::printf ("resident memory after 200 more clips of 2000 notes: %+ld KiB\n", growth / 1024);
    RecordProperty ("residentGrowthBytesFor200Clips", std::to_string (growth));
#if ! defined (NOCTAVELLE_TEST_SHADOW_MEMORY)
    EXPECT_LT (growth, 8L << 20); // a sanitizer's own bookkeeping grows with every allocation
#endif

    processor.auditionServer.stop();
}
