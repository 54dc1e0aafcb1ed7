#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/NoteData.h"

// pitchOffsetAtBeat on a note whose curve is 64 Bezier points: the renderer's
// hottest read, made for every sounding note at every sub-step of a block.
static void BM_PitchOffsetAtBeat64Bezier (benchmark::State& state)
{
    NoteData note;
    note.startBeat = 4.0;
    note.lengthBeats = 8.0;
    for (int i = 0; i < 64; ++i)
    {
        PitchPoint p;
        p.t = i / 63.0;
        p.v = std::sin (i * 0.4) * 3.0;
        p.hix = -0.004;
        p.hiy = 0.5;
        p.hox = 0.004;
        p.hoy = -0.5;
        note.pitchPoints.push_back (p);
    }

    double beat = 4.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (note.pitchOffsetAtBeat (beat));
        beat += 0.0137;
        if (beat > 12.0)
            beat = 4.0;
    }
}
BENCHMARK (BM_PitchOffsetAtBeat64Bezier);
