#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/NoctavelleAudioProcessor.h"
#include "platform/RootedUserFolders.h"
#include "platform/UserFolders.h"

namespace
{
// 1,000 notes a quarter beat apart and 3.5 beats long, so 14 sound at once,
// each with a bending pitch curve and a pressure lane; every fifth note is
// chopped into four slices.
void fillSketch (NoteStore& store)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < 1000; ++i)
    {
        NoteData note;
        note.noteNumber = 36 + (i * 7) % 48;
        note.startBeat = i * 0.25;
        note.lengthBeats = 3.5;
        for (int k = 0; k < 6; ++k)
            note.pitchPoints.push_back ({ k / 5.0, std::sin (i + k) * 2.0, -0.02, 0.3, 0.02, -0.3 });
        note.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.9 }, { 1.0, 0.4 } };
        note.slidePoints = { { 0.0, 0.1 }, { 1.0, 0.8 } };
        if (i % 5 == 0)
        {
            note.hasChop = true;
            note.chop.CSlice = { 0.0, 0.25, 0.5, 0.75, 1.0 };
        }
        edit.addNote (note);
    }
}
} // namespace

// One block of the processor playing that sketch on its own transport through
// the built-in synthesizer, 512 samples at 48 kHz (10.7 ms of real time).
static void BM_ProcessorBlockBuiltInSynth (benchmark::State& state)
{
    // Nothing of the run leaves the machine or touches the user's folders.
    ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 0);
    auto root = juce::File::createTempFile ("noctavelle-bench");
    root.createDirectory();
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (root));

    {
        const juce::ScopedJuceInitialiser_GUI juce;
        constexpr int blockSize = 512;

        NoctavelleAudioProcessor processor;
        processor.prepareToPlay (48000.0, blockSize);
        processor.transport.sketchLengthBeats = 254.0;
        fillSketch (processor.noteStore);
        processor.togglePlayback (8.0);

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);
        processor.processBlock (audio, midi);

        for (auto _ : state)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            benchmark::DoNotOptimize (audio.getReadPointer (0));
        }

        state.counters["realTimePercent"] = benchmark::Counter (
            (double) state.iterations() * blockSize / 48000.0 / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        processor.releaseResources();
    }

    setUserFoldersOverride (nullptr);
    root.deleteRecursively();
}
BENCHMARK (BM_ProcessorBlockBuiltInSynth)->Unit (benchmark::kMicrosecond);
