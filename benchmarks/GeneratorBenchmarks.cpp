#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/CurveEvaluation.h"
#include "generators/Arpeggiator.h"
#include "generators/CurveSimplification.h"
#include "generators/GeneratorCurves.h"
#include "generators/LfoRenderer.h"

namespace
{
PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// The LFO dialog's densest render over one bar: the most cycles its slider
// offers, a varying speed curve (the 2048-step table and 513 samples), a
// depth envelope, perpendicular mode and a base read from the note's curve.
PitchLfo densestLfo()
{
    PitchLfo lfo;
    lfo.t0 = 0.0;
    lfo.t1 = 1.0;
    lfo.p0 = 0.0;
    lfo.p1 = 3.0;
    lfo.cy = 64.0;
    lfo.dp = 12.0;
    lfo.perp = true;
    lfo.SP = makeSineShape();
    lfo.EP = { point (0, 1), point (0.3, 4), point (0.6, 0.5), point (1, 2) };
    lfo.DP = { point (0, 0), point (0.2, 1), point (0.8, 1), point (1, 0) };
    return lfo;
}

std::vector<PitchPoint> notePitchCurve()
{
    std::vector<PitchPoint> curve;
    for (int i = 0; i < 64; ++i)
        curve.push_back (point (i / 63.0, std::sin (i * 0.3)));
    return curve;
}
} // namespace

static void BM_RenderLfoOneBarDensest (benchmark::State& state)
{
    const auto lfo = densestLfo();
    const auto curve = notePitchCurve();
    for (auto _ : state)
        benchmark::DoNotOptimize (renderLfoPoints (lfo, [&curve] (double t) { return evaluatePitchCurve (curve, t); }));
}
BENCHMARK (BM_RenderLfoOneBarDensest)->Unit (benchmark::kMicrosecond);

static void BM_RenderLfoOneBarConstantSpeed (benchmark::State& state)
{
    auto lfo = densestLfo();
    lfo.EP.clear();
    for (auto _ : state)
        benchmark::DoNotOptimize (renderLfoPoints (lfo));
}
BENCHMARK (BM_RenderLfoOneBarConstantSpeed)->Unit (benchmark::kMicrosecond);

// 1,000 notes held together for a bar, at the finest step, Random pattern.
static void BM_Arpeggiate1000HeldNotes (benchmark::State& state)
{
    std::vector<NoteData> notes (1000);
    for (int i = 0; i < 1000; ++i)
    {
        notes[(size_t) i].noteNumber = 24 + i % 80;
        notes[(size_t) i].lengthBeats = 4.0;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (arpeggiateNotes (notes, 0.0625, arpPlain, 0.8, arpRandom, 7));
}
BENCHMARK (BM_Arpeggiate1000HeldNotes)->Unit (benchmark::kMicrosecond);

// 1,000 overlapping notes in a row over 250 beats: 4,000 steps.
static void BM_Arpeggiate1000NotesInARow (benchmark::State& state)
{
    std::vector<NoteData> notes (1000);
    for (int i = 0; i < 1000; ++i)
    {
        notes[(size_t) i].noteNumber = 40 + (i * 7) % 40;
        notes[(size_t) i].startBeat = i * 0.25;
        notes[(size_t) i].lengthBeats = 1.0;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (arpeggiateNotes (notes, 0.0625, arpPlain, 0.8, arpUpDown, 7));
}
BENCHMARK (BM_Arpeggiate1000NotesInARow)->Unit (benchmark::kMicrosecond);

namespace
{
// A long brush stroke: a glide with a vibrato and the hand's jitter.
std::vector<CurveSample> brushStroke (int count)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<double> jitter (-0.05, 0.05);
    std::vector<CurveSample> s;
    s.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const double x = (double) i / (count - 1);
        s.push_back ({ x, 4.0 * x * x + 0.8 * std::sin (x * 40.0) + jitter (random) });
    }
    return s;
}
} // namespace

// What the brush does with a stroke: one marking at 0.3 semitone.
static void BM_SimplifyStroke100kSamples (benchmark::State& state)
{
    const auto stroke = brushStroke (100000);
    for (auto _ : state)
        benchmark::DoNotOptimize (rdpKeptIndices (stroke, 0.3));
}
BENCHMARK (BM_SimplifyStroke100kSamples)->Unit (benchmark::kMillisecond);

// The same stroke as lane points cut down to 32 by the tolerance search.
static void BM_ReduceStroke100kPointsTo32 (benchmark::State& state)
{
    std::vector<PitchPoint> points;
    for (const auto& s : brushStroke (100000))
        points.push_back (point (s.x, 0.5 + s.y / 20.0));
    for (auto _ : state)
        benchmark::DoNotOptimize (reducePointsToCount (points, 32));
}
BENCHMARK (BM_ReduceStroke100kPointsTo32)->Unit (benchmark::kMillisecond);
