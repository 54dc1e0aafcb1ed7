#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <utility>

#include "support/StoreEdit.h"
#include "support/ThreadCpuTime.h"
#include "engine/RendererTestSupport.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSamples = 256; // 5.3 ms, 0.0107 beat at 120 BPM
constexpr double blockBeats = blockSamples / rate * 2.0;
constexpr int soundingAtStart = 3000;
constexpr int startingLater = 1000;
constexpr int playedBlocks = 24;

// Note-ons and note-offs followed in wire order: a note-off must release a
// note that is held, and a stop must leave nothing held.
struct HeldNotes
{
    std::map<std::pair<int, int>, int> held; // (channel, pitch) -> count
    int noteOns = 0;
    int strayNoteOffs = 0;

    void follow (const std::vector<Ev>& events)
    {
        for (const auto& e : events)
        {
            const int kind = e.bytes[0] & 0xF0;
            const std::pair<int, int> key { e.bytes[0] & 0x0F, e.bytes[1] };
            if (kind == 0x90 && e.bytes[2] > 0)
            {
                ++held[key];
                ++noteOns;
            }
            else if (kind == 0x80 || kind == 0x90)
            {
                if (held[key] == 0)
                    ++strayNoteOffs;
                else
                    --held[key];
            }
        }
    }

    int stillHeld() const
    {
        int n = 0;
        for (const auto& [key, count] : held)
            n += count;
        return n;
    }
};

class ProcessorChase : public testing::TestWithParam<int> {};
} // namespace

// Playback started under thousands of sounding notes: every block stays near
// its budget, the channels take the notes they can hold without a note left
// hanging, and every note starting after the first block starts.
TEST_P (ProcessorChase, ThousandsOfSoundingNotesStartWithinTheBlockAndNoneHangs)
{
    const int mode = GetParam();
    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (rate, blockSamples);
    processor.output.midiOutputMode = mode;
    for (int i = 0; i < soundingAtStart; ++i)
        storeEdit (processor.noteStore).addNote (makeNote (0, 0.0, 4.0, 24 + i % 80));
    for (int i = 0; i < startingLater; ++i)
        storeEdit (processor.noteStore).addNote (makeNote (0, (1 + i * (playedBlocks - 2) / (double) startingLater) * blockBeats,
                                              4.0, 24 + i % 80));

    juce::AudioBuffer<float> audio (2, blockSamples);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    HeldNotes wire;
    struct Took
    {
        double cpuMs, wallMs;
    };
    auto runBlock = [&] {
        audio.clear();
        midi.clear();
        const auto started = threadCpuMilliseconds();
        const auto startedWall = std::chrono::steady_clock::now();
        processor.processBlock (audio, midi);
        const Took took { threadCpuMilliseconds() - started,
                          std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - startedWall).count() };
        wire.follow (eventsOf (midi));
        return took;
    };

    processor.togglePlayback (0.0);
    for (int b = 0; b < playedBlocks; ++b)
    {
        // The budget is 5.3 ms; the bounds are loose for slow machines. The
        // processor time is what the work costs; a block that waits (for a
        // lock, for the disk) costs none while it waits, and only the wall
        // clock shows it, with room for the turns a loaded machine makes it
        // wait for.
        const auto took = runBlock();
        EXPECT_LT (took.cpuMs, 100.0 * sanitizerSlowdown) << "block " << b;
        EXPECT_LT (took.wallMs, 250.0 * sanitizerSlowdown) << "block " << b;
    }

    const int channels = mode == pitchWheelOutput ? MidiOutputRenderer::numWheelSlots
                                                  : MidiOutputRenderer::numMemberChannels;
    EXPECT_EQ (wire.noteOns, channels + startingLater);
    EXPECT_EQ (wire.strayNoteOffs, 0);

    processor.togglePlayback (0.0);
    runBlock();
    EXPECT_EQ (wire.stillHeld(), 0);
    EXPECT_EQ (wire.strayNoteOffs, 0);
    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Modes, ProcessorChase, testing::Values (mpeOutput, pitchWheelOutput),
                          [] (const testing::TestParamInfo<int>& mode) { return mode.param == mpeOutput ? "Mpe" : "PitchWheel"; });
