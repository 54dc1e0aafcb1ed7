#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "pianoroll/model/RollHitTests.h"
#include "pianoroll/model/RollModel.h"

namespace
{
// A dense sketch: four notes a beat at pitches 36..96, each bent by a
// 16-point curve (every third with handles), every fifth with a pitch LFO.
std::vector<NoteData> makeSketch (int count)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<NoteData> notes;
    notes.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        NoteData note;
        note.id = i + 1;
        note.noteNumber = 36 + (int) (unit (random) * 60);
        note.startBeat = i * 0.25 + unit (random) * 0.2;
        note.lengthBeats = 0.5 + unit (random) * 3.5;
        for (int k = 0; k < 16; ++k)
        {
            PitchPoint p { k / 15.0, std::sin (i + k * 0.7) * 2.0 };
            if (i % 3 == 0)
                p.hix = -0.01, p.hiy = 0.5, p.hox = 0.01, p.hoy = -0.5;
            note.pitchPoints.push_back (p);
        }
        if (i % 5 == 0)
        {
            PitchLfo lfo;
            lfo.t0 = 0.25;
            lfo.t1 = 0.75;
            for (int k = 0; k <= 32; ++k)
                lfo.GP.push_back ({ 0.25 + 0.5 * k / 32.0, std::sin (k * 0.8) });
            note.pitchLfos.push_back (lfo);
        }
        notes.push_back (note);
    }
    return notes;
}

struct Pointer
{
    float scrollX;
    float x;
    float y;
};

// Pointer positions over the notes (on a curve, or a little off it) and over
// empty space, each with the view scrolled to show that stretch.
std::vector<Pointer> makePointers (const std::vector<NoteData>& notes, const RollView& view)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::vector<Pointer> pointers;
    for (int i = 0; i < 1024; ++i)
    {
        const auto& note = notes[(size_t) (unit (random) * (double) (notes.size() - 1))];
        auto local = view;
        local.scrollX = (float) std::max (0.0, note.startBeat - 8.0);
        const RollGeometry g (local, 1600, 900);
        const auto t = unit (random);
        const auto x = g.beatToX (note.startBeat + note.lengthBeats * t);
        auto y = g.pitchToY (note.noteNumber) + g.getRowHeight() / 2.0f - (float) (note.pitchOffsetAt (t) * g.getRowHeight());
        y += (float) ((unit (random) - 0.5) * 40.0);
        if (i % 2 == 1)
            y = (float) (70.0 + unit (random) * 830.0);
        pointers.push_back ({ local.scrollX, x, y });
    }
    return pointers;
}

template <typename Query>
void runHitBenchmark (benchmark::State& state, bool indexed, Query&& query)
{
    const auto notes = makeSketch ((int) state.range (0));
    RollModel model;
    model.view.contentBeats = 2560;
    model.view.zoomX = 80.0f;   // 32 beats in view
    model.view.zoomY = 4.0f;    // 32 rows in view
    model.view.scrollY = 40.0f;
    RollNoteIndex index;
    index.rebuild (notes, indexed);
    const auto pointers = makePointers (notes, model.view);
    const RollHitTests hits (notes, index, { model.view, 1600, 900 }, model.selection);

    size_t i = 0;
    for (auto _ : state)
    {
        const auto& p = pointers[i++ & 1023];
        model.view.scrollX = p.scrollX;
        benchmark::DoNotOptimize (query (hits, p.x, p.y));
    }
}

// Building the index, which the first hit test after a refresh of the roll's
// copy of the notes does.
void BM_RollNoteIndexRebuild (benchmark::State& state)
{
    const auto notes = makeSketch ((int) state.range (0));
    RollNoteIndex index;
    for (auto _ : state)
    {
        index.rebuild (notes);
        benchmark::DoNotOptimize (index.find (1));
    }
}
} // namespace

static void BM_RollNoteAt (benchmark::State& state)
{
    runHitBenchmark (state, true, [] (const RollHitTests& h, float x, float y) { return h.noteAt (x, y); });
}

static void BM_RollPitchSegmentAt (benchmark::State& state)
{
    runHitBenchmark (state, true, [] (const RollHitTests& h, float x, float y) { return h.pitchSegmentAt (x, y).noteId; });
}

// The same queries walking every note, as they would without the index.
static void BM_RollNoteAtWalkingEveryNote (benchmark::State& state)
{
    runHitBenchmark (state, false, [] (const RollHitTests& h, float x, float y) { return h.noteAt (x, y); });
}

static void BM_RollPitchSegmentAtWalkingEveryNote (benchmark::State& state)
{
    runHitBenchmark (state, false, [] (const RollHitTests& h, float x, float y) { return h.pitchSegmentAt (x, y).noteId; });
}

BENCHMARK (BM_RollNoteAt)->Arg (1000)->Arg (10000);
BENCHMARK (BM_RollPitchSegmentAt)->Arg (1000)->Arg (10000);
BENCHMARK (BM_RollNoteAtWalkingEveryNote)->Arg (10000);
BENCHMARK (BM_RollPitchSegmentAtWalkingEveryNote)->Arg (10000);
BENCHMARK (BM_RollNoteIndexRebuild)->Arg (10000);
