/*
 * Measures the audio cost of the built-in synth and sampler with fifteen notes held. Each
 * benchmark configures one engine from its arguments and hands it to runBlocks, which starts all
 * notes in one untimed block and then times blocks with no MIDI, so only voice rendering is
 * counted. reportRealTimeShare converts the time per block into a percentage of that block's
 * duration.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "instruments/BuiltInSampler.h"
#include "instruments/BuiltInSynth.h"

// Every built-in instrument with all fifteen voices sounding (channels 2..16)
// and the filter on, rendering 512-sample blocks at 48 kHz. "rt_percent" is
// the share of real time one block takes on this core; the goal is below 2.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void reportRealTimeShare (benchmark::State& state)
{
    const double blockSeconds = blockSize / rate;
    // An iteration-invariant rate divides blockSeconds/100 × iterations by elapsed time, and
    // kInvert flips it, yielding percent of real time; a 512-sample block lasts 10.67 ms, so 0.2
    // ms per block reports about 1.9.
    state.counters["rt_percent"] = benchmark::Counter (
        blockSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

juce::MidiBuffer fifteenNotes()
{
    juce::MidiBuffer midi;
    for (int ch = 2; ch <= 16; ++ch)
    {
        // Each channel gets its own slightly raised bend and note, 42 to 84 in steps of 3, at
        // sample offset ch.
        midi.addEvent (juce::MidiMessage::pitchWheel (ch, 8192 + 37 * ch), 0);
        midi.addEvent (juce::MidiMessage::noteOn (ch, 36 + 3 * ch, (juce::uint8) 100), ch);
    }
    return midi;
}

template <typename Engine>
void runBlocks (benchmark::State& state, Engine& engine)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    auto notes = fifteenNotes();
    // This untimed first block starts the fifteen voices; the timed blocks that follow get an
    // empty buffer, so the notes keep sounding.
    engine.renderBlock (buffer, notes);

    juce::MidiBuffer none;
    for (auto _ : state)
    {
        engine.renderBlock (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeShare (state);
}
} // namespace

static void BM_BuiltInSynthFifteenVoicesFilterOn (benchmark::State& state)
{
    auto synth = std::make_unique<BuiltInSynth>();
    synth->setFixedRandomSeed (1);
    synth->setSampleRate (rate);
    synth->setWaveform (1);
    synth->setUnisonVoices ((int) state.range (0));
    synth->setFilterEnabled (true);
    synth->setFilterType ((int) state.range (1));
    synth->setCutoff (2500.0);
    synth->setResonance (0.4);
    // The drive argument is in percent, so 50 becomes 0.5.
    synth->setDrive (state.range (2) / 100.0);
    runBlocks (state, *synth);
}
// unison voices, filter type (0 LP 12, 1 LP 24), drive in percent
BENCHMARK (BM_BuiltInSynthFifteenVoicesFilterOn)
    ->ArgNames ({ "unison", "type", "drive" })
    ->Args ({ 1, 1, 0 })
    ->Args ({ 1, 0, 0 })
    ->Args ({ 1, 1, 50 })
    ->Args ({ 7, 1, 0 });

static void BM_BuiltInSamplerFifteenVoicesFilterOn (benchmark::State& state)
{
    auto sampler = std::make_unique<BuiltInSampler>();
    sampler->setSampleRate (rate);

    auto sample = std::make_unique<SampleData>();
    sample->length = 96000;
    sample->numChannels = 2;
    sample->sourceSampleRate = 44100.0;
    sample->samples.setSize (2, sample->length);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < sample->length; ++i)
            sample->samples.setSample (c, i, 0.4f * (float) std::sin (0.0627 * i * (1 + c)));
    sample->loopEnd = sample->length;
    sample->name = "bench";
    sampler->setSample (std::move (sample));
    sampler->setLoopMode ((int) state.range (1));
    // The loop spans frames 1000 to 90000 inside the 96000-frame sample.
    sampler->setLoopPoints (1000, 90000);

    sampler->setHermite (state.range (0) != 0);
    sampler->setFilterEnabled (true);
    sampler->setFilterType (1);
    sampler->setCutoff (2500.0);
    sampler->setResonance (0.4);
    runBlocks (state, *sampler);
}
// interpolation (1 Hermite, 0 linear), loop mode (1 Loop, 2 Ping-Pong)
BENCHMARK (BM_BuiltInSamplerFifteenVoicesFilterOn)
    ->ArgNames ({ "hermite", "loop" })
    ->Args ({ 1, 1 })
    ->Args ({ 1, 2 })
    ->Args ({ 0, 1 });
