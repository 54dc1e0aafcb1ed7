#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/NoteStore.h"

namespace
{
// A store of `count` notes, each with a 16-point pitch curve and default lanes.
void fillStore (NoteStore& store, int count)
{
    NoteStore::Batch batch (store);
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.noteNumber = 36 + i % 48;
        n.startBeat = i * 0.25;
        n.lengthBeats = 1.0;
        for (int k = 0; k < 16; ++k)
            n.pitchPoints.push_back ({ k / 15.0, std::sin (k * 0.7) });
        store.addNote (n);
    }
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
    const int id = store.notes[store.notes.size() / 2].id;
    int velocity = 1;
    for (auto _ : state)
    {
        store.setVelocity (id, velocity);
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
    const int id = store.notes.front().id;
    int velocity = 1;
    for (auto _ : state)
    {
        store.setVelocity (id, velocity);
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
