#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/MidiEventList.h"
#include "engine/MidiOutputRenderer.h"

// The renderer on the audio thread at 48 kHz and 120 bpm: 14 voices always
// sounding, on pitch curves and lanes that zigzag fast enough for all four
// streams of every voice to change at every sub-step of a 64-sample block.
// The real-time budget of a block is 1.33 ms at 64 samples and 10.7 ms at
// 512.

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double beatsPerSecond = 2.0;
constexpr int voices = 14;
constexpr double noteLength = 0.25;
constexpr int pointsPerCurve = 17;

std::vector<PitchPoint> zigzag (double low, double high, double handle)
{
    std::vector<PitchPoint> points;
    for (int i = 0; i < pointsPerCurve; ++i)
    {
        PitchPoint p;
        p.t = i / double (pointsPerCurve - 1);
        p.v = i % 2 == 0 ? low : high;
        p.hix = -handle;
        p.hox = handle;
        p.hiy = p.hoy = 0.0;
        points.push_back (p);
    }
    return points;
}

// Fourteen overlapping lanes of notes; one note starts every 1/56 beat.
std::vector<NoteData> makeNotes (int count)
{
    std::vector<NoteData> notes;
    notes.reserve (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.id = i + 1;
        n.noteNumber = 48 + i % 24;
        n.startBeat = i * (noteLength / voices);
        n.lengthBeats = noteLength;
        n.pitchPoints = zigzag (-2.0, 2.0, 0.01);
        n.pressurePoints = zigzag (0.0, 1.0, 0.01);
        n.slidePoints = zigzag (1.0, 0.0, 0.01);
        n.panPoints = zigzag (0.0, 1.0, 0.01);
        notes.push_back (std::move (n));
    }
    return notes;
}

void renderBlocks (benchmark::State& state, bool newListEveryBlock)
{
    const int noteCount = static_cast<int> (state.range (0));
    const int numSamples = static_cast<int> (state.range (1));
    const double blockBeats = numSamples / sampleRate * beatsPerSecond;

    const auto notes = makeNotes (noteCount);
    // Past the last start fewer than 14 voices remain: wrap there (a seek).
    const double lastStart = notes.back().startBeat;
    MidiOutputRenderer renderer (noteCount);
    juce::MidiBuffer out;
    out.ensureSize (64 * 1024);

    std::uint64_t version = 1;
    double position = noteLength; // all 14 voices already sounding
    auto nextBlock = [&] {
        position += blockBeats;
        if (position + blockBeats > lastStart)
            position = noteLength;
        if (newListEveryBlock)
            ++version;

        out.clear();
        renderer.render (out, notes, version, position, position + blockBeats, numSamples, true);
    };

    // Counted outside the timed loop: counting walks the buffer.
    constexpr int countedBlocks = 500;
    long events = 0;
    for (int i = 0; i < countedBlocks; ++i)
    {
        nextBlock();
        events += out.getNumEvents();
    }

    for (auto _ : state)
    {
        nextBlock();
        benchmark::DoNotOptimize (out.data.begin());
    }

    state.counters["events/block"] = static_cast<double> (events) / countedBlocks;
    state.counters["voices"] = renderer.activeVoiceCount.load();
}

void BM_RenderBlock (benchmark::State& state)
{
    renderBlocks (state, false);
}

// The block in which a new note list arrives: the list is indexed first.
void BM_RenderBlockWithNewList (benchmark::State& state)
{
    renderBlocks (state, true);
}

void blockSizes (benchmark::internal::Benchmark* b)
{
    for (int notes : { 100, 1000, 10000 })
        for (int samples : { 64, 512 })
            b->Args ({ notes, samples });
    b->Unit (benchmark::kMicrosecond);

    // With --benchmark_repetitions: on a busy machine the fastest run is the
    // closest to the cost on a quiet one.
    b->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}

// 896 events, the most a 64-sample MPE block carries from its sub-steps:
// MidiBuffer::addEvent one by one against one pass through MidiEventList.
void BM_AddEventOneByOne (benchmark::State& state)
{
    juce::MidiBuffer out;
    out.ensureSize (64 * 1024);
    for (auto _ : state)
    {
        out.clear();
        for (int i = 0; i < 896; ++i)
        {
            const std::uint8_t msg[] = { 0xB1, 74, static_cast<std::uint8_t> (i & 0x7F) };
            out.addEvent (msg, 3, (i / 56) * 4);
        }
        benchmark::DoNotOptimize (out.data.begin());
    }
}

void BM_EventListOnePass (benchmark::State& state)
{
    juce::MidiBuffer out;
    out.ensureSize (64 * 1024);
    MidiEventList list (4096);
    for (auto _ : state)
    {
        out.clear();
        list.begin (out);
        list.beginOrderedRun();
        for (int i = 0; i < 896; ++i)
            list.add ((i / 56) * 4, 0xB1, 74, static_cast<std::uint8_t> (i & 0x7F));
        list.end();
        benchmark::DoNotOptimize (out.data.begin());
    }
}
} // namespace

BENCHMARK (BM_RenderBlock)->Apply (blockSizes);
BENCHMARK (BM_RenderBlockWithNewList)->Apply (blockSizes);
BENCHMARK (BM_AddEventOneByOne)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EventListOnePass)->Unit (benchmark::kMicrosecond);
