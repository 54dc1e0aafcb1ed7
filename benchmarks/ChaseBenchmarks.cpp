#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/MidiOutputRenderer.h"

// Playback starting under a dense sketch: every note spanning the play
// position is chased in the first block. At 48 kHz a 256-sample block has
// 5.3 ms; the chase should take a small part of it.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double blockBeats = blockSize / sampleRate * 2.0; // 120 bpm
constexpr double seekBeat = 8.0;

// Notes staggered over the eight beats before the seek, all still sounding
// there, some with a pitch curve and a lane.
std::vector<NoteData> sounding (int count)
{
    std::vector<NoteData> notes ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        auto& n = notes[(size_t) i];
        n.id = i + 1;
        n.noteNumber = 36 + i % 60;
        n.startBeat = seekBeat * i / count;
        n.lengthBeats = 16.0;
        if (i % 4 == 0)
        {
            n.pitchPoints = { PitchPoint { 0.0, -1.0 }, PitchPoint { 1.0, 1.0 } };
            n.pressurePoints = { PitchPoint { 0.0, 0.2 }, PitchPoint { 1.0, 0.8 } };
        }
    }
    return notes;
}

void BM_ChaseAtSeek (benchmark::State& state)
{
    const int count = (int) state.range (0);
    const bool wheel = state.range (1) != 0;
    const auto notes = sounding (count);
    MidiOutputRenderer renderer (count);
    renderer.outputMode = wheel ? pitchWheelOutput : mpeOutput;
    juce::MidiBuffer out;
    out.ensureSize (1 << 16);

    int events = 0;
    for (auto _ : state)
    {
        // A stop releases the voices; the next playing block is the seek.
        state.PauseTiming();
        out.clear();
        renderer.render (out, notes, 1, seekBeat, seekBeat + blockBeats, blockSize, false);
        out.clear();
        state.ResumeTiming();

        renderer.render (out, notes, 1, seekBeat, seekBeat + blockBeats, blockSize, true);
        benchmark::DoNotOptimize (out.data.begin());
        events = out.getNumEvents();
    }
    state.counters["events"] = events;
    state.counters["voices"] = renderer.activeVoiceCount.load();
}
} // namespace

BENCHMARK (BM_ChaseAtSeek)
    ->ArgsProduct ({ { 1000, 4000, 16000 }, { 0, 1 } })
    ->ArgNames ({ "notes", "wheel" })
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (20);
