#include <benchmark/benchmark.h>

#include <cmath>

#include "editor/ThemeManager.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/RollImages.h"
#include "pianoroll/view/RollLayers.h"

namespace
{
constexpr int frameWidth = 1200;
constexpr int frameHeight = 750;
constexpr int visibleNotes = 500;

// A curved note with 16 Bezier points, or a straight one.
NoteData makeNote (int id, int noteNumber, double start, bool curved)
{
    NoteData n;
    n.id = id;
    n.noteNumber = noteNumber;
    n.startBeat = start;
    n.lengthBeats = 1.0;
    for (int k = 0; curved && k < 16; ++k)
    {
        PitchPoint p { k / 15.0, 0.6 * std::sin (k * 0.7) };
        p.hix = -0.02;
        p.hox = 0.02;
        p.hoy = 0.1;
        n.pitchPoints.push_back (p);
    }
    return n;
}

// 500 notes in the default view (32 beats, pitch 48 .. 72), the rest far
// beyond its end.
std::vector<NoteData> makeSketch (int count, bool curved)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        const auto inView = i < visibleNotes;
        const auto start = inView ? (double) (i % 31) : 200.0 + (double) i * 0.25;
        notes.push_back (makeNote (i + 1, 48 + (i / 31) % 24, start, curved));
    }
    return notes;
}
} // namespace

// One full frame of the roll into a software image, at the default view.
static void paintFrames (benchmark::State& state, bool curved)
{
    RollModel model;
    const auto notes = makeSketch ((int) state.range (0), curved);
    RollNoteIndex index;
    index.rebuild (notes);
    RollImages images;
    images.load (juce::Colours::black);
    model.selection.selectedNotes = { 1, 2, 3 };
    model.selection.focusNoteId = 1;

    juce::Image frame (juce::Image::ARGB, frameWidth, frameHeight, true, juce::SoftwareImageType());
    RollPaintedControls controls;
    const juce::SharedResourcePointer<NoteCanvas> keptAsTheEditorKeepsIt;
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        const RollPaintContext context { model, notes, index, getThemeManager(), images,
                                         RollGeometry (model.view, frameWidth, frameHeight), {} };
        paintRollLayers (g, context, controls);
        benchmark::ClobberMemory();
    }
}
static void BM_RollPaint (benchmark::State& state)
{
    paintFrames (state, true);
}
BENCHMARK (BM_RollPaint)->Arg (0)->Arg (5000)->Arg (15000)->Unit (benchmark::kMillisecond);

// The same sketch with straight notes: bodies and their names.
static void BM_RollPaintStraight (benchmark::State& state)
{
    paintFrames (state, false);
}
BENCHMARK (BM_RollPaintStraight)->Arg (5000)->Unit (benchmark::kMillisecond);
