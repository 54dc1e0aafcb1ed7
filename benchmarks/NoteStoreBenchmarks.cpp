#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/MidiOutputRenderer.h"
#include "engine/NoteStore.h"

namespace
{
// A store of `count` notes, each with a 16-point pitch curve and default lanes.
void fillStore (NoteStore& store, int count)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.noteNumber = 36 + i % 48;
        n.startBeat = i * 0.25;
        n.lengthBeats = 1.0;
        for (int k = 0; k < 16; ++k)
            n.pitchPoints.push_back ({ k / 15.0, std::sin (k * 0.7) });
        edit.addNote (n);
    }
}

// Ids run from 1 in the order the notes went in.
int middleId (int count)
{
    return count / 2 + 1;
}

void takeEverything (NoteStore& store)
{
    const NoteSnapshot* snapshot = nullptr;
    store.fetchIfChanged (snapshot);
}
} // namespace

// Copies the whole list onto the undo stack. The stack is full beforehand, as
// in a long session, so each push also frees the oldest step.
static void BM_NoteStorePushUndo (benchmark::State& state)
{
    NoteStore store;
    fillStore (store, (int) state.range (0));
    for (size_t i = 0; i < NoteStore::maxUndoSteps; ++i)
        store.pushUndo();

    for (auto _ : state)
        store.pushUndo();
}
BENCHMARK (BM_NoteStorePushUndo)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

// One edit of one note and the snapshot it publishes for the audio side.
static void BM_NoteStoreEditAndPublish (benchmark::State& state)
{
    NoteStore store;
    fillStore (store, (int) state.range (0));
    const int id = middleId ((int) state.range (0));
    int velocity = 1;
    for (auto _ : state)
    {
        NoteStore::Transaction (store, NoteStore::UndoStep::none).setVelocity (id, velocity);
        velocity = velocity % 127 + 1;
        takeEverything (store); // the audio side takes it, so the next publish frees one
    }
}
BENCHMARK (BM_NoteStoreEditAndPublish)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

// The audio side's take of a freshly published list.
static void BM_NoteStoreAudioTake (benchmark::State& state)
{
    NoteStore store;
    fillStore (store, (int) state.range (0));
    const NoteSnapshot* snapshot = nullptr;
    const int id = 1;
    int velocity = 1;
    for (auto _ : state)
    {
        NoteStore::Transaction (store, NoteStore::UndoStep::none).setVelocity (id, velocity);
        velocity = velocity % 127 + 1;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (store.fetchIfChanged (snapshot));
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
// Each iteration publishes a whole list untimed: a fixed count keeps the run short.
BENCHMARK (BM_NoteStoreAudioTake)->Arg (1000)->Arg (10000)->Iterations (300)->UseManualTime()->Unit (benchmark::kNanosecond);

// The audio side's call in a block with no edit: one atomic read.
static void BM_NoteStoreAudioIdle (benchmark::State& state)
{
    NoteStore store;
    fillStore (store, (int) state.range (0));
    const NoteSnapshot* snapshot = nullptr;
    store.fetchIfChanged (snapshot);
    for (auto _ : state)
        benchmark::DoNotOptimize (store.fetchIfChanged (snapshot));
}
BENCHMARK (BM_NoteStoreAudioIdle)->Arg (1000)->Arg (10000)->Unit (benchmark::kNanosecond);

// One gesture's edit at its cost: the undo step, one note edit and the
// snapshot it publishes. The undo stack is full beforehand, so the step also
// frees the oldest one, and the audio side takes each snapshot, so the next
// publish frees one.
static void BM_NoteStoreEditTransaction (benchmark::State& state)
{
    NoteStore store;
    fillStore (store, (int) state.range (0));
    for (size_t i = 0; i < NoteStore::maxUndoSteps; ++i)
        store.pushUndo();
    const int id = middleId ((int) state.range (0));
    int velocity = 1;
    for (auto _ : state)
    {
        {
            NoteStore::Transaction edit (store);
            edit.setVelocity (id, velocity);
        }
        velocity = velocity % 127 + 1;
        takeEverything (store);
    }
}
BENCHMARK (BM_NoteStoreEditTransaction)->Arg (10000)->Unit (benchmark::kMicrosecond);

// Everything the audio thread does in the block where a new snapshot
// arrives: the take, and the first block rendered from the new list (with
// whatever the renderer must set up for a list it has not seen).
static void BM_AudioTakeNewSnapshot (benchmark::State& state)
{
    const int count = (int) state.range (0);
    NoteStore store;
    fillStore (store, count);
    MidiOutputRenderer renderer (count);
    juce::MidiBuffer out;
    out.ensureSize (64 * 1024);
    const NoteSnapshot* snapshot = nullptr;
    const int id = 1;
    int velocity = 1;
    double position = 0.0;
    for (auto _ : state)
    {
        NoteStore::Transaction (store, NoteStore::UndoStep::none).setVelocity (id, velocity);
        velocity = velocity % 127 + 1;
        position = std::fmod (position + 0.01, count * 0.25);
        out.clear();

        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (store.fetchIfChanged (snapshot));
        renderer.render (out, *snapshot, position, position + 0.01, 64, true);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
// Each iteration publishes a whole list untimed: a fixed count keeps the run short.
BENCHMARK (BM_AudioTakeNewSnapshot)->Arg (10000)->Iterations (300)->UseManualTime()->Unit (benchmark::kMicrosecond);
