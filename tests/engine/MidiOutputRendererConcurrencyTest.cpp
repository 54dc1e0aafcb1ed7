/*
 * Runs the renderer on a separate thread in a loop of 0.01-beat blocks while the main thread calls
 * reset 39 times, each only after the previous one has shown up. A block counts as configured when
 * its first event is controller 101 on channel 1, which opens the configuration. The final count
 * of exactly 40, the first block plus one per reset, shows no reset was lost or applied twice.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/RendererTestSupport.h"

// reset() comes from the message thread while the audio thread renders.
// Every request must be applied by a later block, whole: that block opens
// with the configuration of the current mode.
TEST (MidiOutputRendererConcurrency, ResetFromAnotherThreadIsAppliedBetweenBlocks)
{
    MidiOutputRenderer renderer;
    std::vector<NoteData> notes;
    for (int i = 0; i < 20; ++i)
    {
        auto n = makeNote (i + 1, i * 0.2, 1.5, 48 + i);
        // Twenty overlapping notes with a rising pitch curve keep voices and bend output in play
        // while resets arrive.
        n.pitchPoints = { { 0.0, 0.0 }, { 1.0, 2.0 } };
        notes.push_back (n);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> configuredBlocks { 0 };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&] {
        juce::MidiBuffer out;
        out.ensureSize (64 * 1024);
        double position = 0.0;
        while (! stop.load())
        {
            out.clear();
            renderer.render (out, notes, 1, position, position + 0.01, 64, true);
            // Past beat 4 the position jumps back to 0, so notes keep starting over the whole run.
            position = position > 4.0 ? 0.0 : position + 0.01;

            const auto first = out.cbegin();
            if (first != out.cend())
            {
                const auto m = *first;
                if (m.numBytes == 3 && m.data[0] == 0xB0 && m.data[1] == 101)
                    configuredBlocks.fetch_add (1);
            }
            blocks.fetch_add (1);
        }
    });

    // The first block configures by itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    auto waitFor = [&] (int n) {
        while (configuredBlocks.load() < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return configuredBlocks.load() >= n;
    };
    ASSERT_TRUE (waitFor (1));

    for (int i = 2; i <= 40; ++i)
    {
        renderer.reset();
        // Read while the audio thread writes it; the voice count must stay within the member
        // channels at any moment.
        EXPECT_LE (renderer.activeVoiceCount.load(), MidiOutputRenderer::numMemberChannels);
        ASSERT_TRUE (waitFor (i)) << "reset " << i << " was not applied";
    }

    stop.store (true);
    audio.join();
    EXPECT_EQ (configuredBlocks.load(), 40);
    EXPECT_GT (blocks.load(), 40);
}
