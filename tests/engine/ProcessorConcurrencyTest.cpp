#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/RendererTestSupport.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

// The real processor renders blocks on a thread of its own, as an audio
// thread would, while this thread plays the editor: it publishes new loop
// values every few microseconds and copies the oscilloscope's samples. Under
// ThreadSanitizer any value the two sides share without synchronisation is
// reported; without it, the block's own transport must still wrap inside the
// loop lengths that were published.
TEST (ProcessorConcurrency, BlocksRenderWhileTheEditorPublishesLoopValues)
{
    constexpr double rate = 48000.0;
    constexpr int blockSamples = 480;
    constexpr double longestLoop = 8.0;

    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (rate, blockSamples);
    storeEdit (processor.noteStore).addNote (makeNote (0, 0.0, 1.0, 60));
    processor.rings.scope.enabled = true;
    // The loop the editor would have published before playback starts; a
    // loaded machine may run many blocks before the loop below first runs.
    processor.transport.sketchLengthBeats.store (4.0);
    processor.togglePlayback (0.0);

    std::atomic<bool> running { true };
    std::atomic<long> blocks { 0 };
    std::atomic<long> outsideLoop { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSamples);
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);
        while (running.load())
        {
            buffer.clear();
            midi.clear();
            processor.processBlock (buffer, midi);
            const double position = processor.transport.playPosition.load();
            if (position < 0.0 || position >= longestLoop)
                outsideLoop.fetch_add (1);
            blocks.fetch_add (1);
        }
    });

    auto& transport = processor.transport;
    std::vector<float> scope (1024);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (500);
    for (int step = 0; std::chrono::steady_clock::now() < end; ++step)
    {
        const bool odd = (step & 1) != 0;
        transport.loopStartBar.store (odd ? 3.0 : 1.0);
        transport.loopCount.store (odd ? 2.0 : 1.0);
        transport.sketchLengthBeats.store (odd ? longestLoop : 4.0);
        transport.loopRegionActive.store ((step & 2) != 0);
        transport.loopRegionStart.store (1.0);
        transport.loopRegionEnd.store (odd ? 3.0 : 2.0);
        processor.rings.scope.copyLatest (scope.data(), (int) scope.size());
        std::this_thread::yield();
    }

    running.store (false);
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (outsideLoop.load(), 0);
    EXPECT_TRUE (transport.playing.load());
}
