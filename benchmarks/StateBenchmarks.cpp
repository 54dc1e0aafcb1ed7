#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/NoctavelleAudioProcessor.h"
#include "platform/RootedUserFolders.h"
#include "platform/UserFolders.h"

namespace
{
// Notes of an ordinary sketch: a bending pitch curve, a pressure and a slide
// lane, every fifth note chopped.
void fillSketch (NoteStore& store, int count)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < count; ++i)
    {
        NoteData note;
        note.noteNumber = 36 + (i * 7) % 48;
        note.startBeat = i * 0.25;
        note.lengthBeats = 3.5;
        for (int k = 0; k < 4; ++k)
            note.pitchPoints.push_back ({ k / 3.0, std::sin (i + k) * 2.0 });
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

// Keeps the run away from the user's folders and the network.
class BenchmarkFolders
{
public:
    BenchmarkFolders()
    {
        ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 0);
        root = juce::File::createTempFile ("noctavelle-bench");
        root.createDirectory();
        setUserFoldersOverride (std::make_shared<RootedUserFolders> (root));
    }

    ~BenchmarkFolders()
    {
        setUserFoldersOverride (nullptr);
        root.deleteRecursively();
    }

private:
    juce::File root;
};
} // namespace

// What a host asks for after every edit: the whole state of a sketch.
static void BM_StateSave (benchmark::State& state)
{
    const BenchmarkFolders folders;
    const juce::ScopedJuceInitialiser_GUI juce;
    NoctavelleAudioProcessor processor;
    fillSketch (processor.noteStore, (int) state.range (0));

    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        benchmark::DoNotOptimize (bytes.getData());
    }
}
BENCHMARK (BM_StateSave)->Arg (100000)->Unit (benchmark::kMillisecond);

// Opening that sketch again: parsing, reading every note and taking them in.
static void BM_StateLoad (benchmark::State& state)
{
    const BenchmarkFolders folders;
    const juce::ScopedJuceInitialiser_GUI juce;
    NoctavelleAudioProcessor processor;
    fillSketch (processor.noteStore, (int) state.range (0));
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);

    for (auto _ : state)
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
}
BENCHMARK (BM_StateLoad)->Arg (100000)->Unit (benchmark::kMillisecond);
