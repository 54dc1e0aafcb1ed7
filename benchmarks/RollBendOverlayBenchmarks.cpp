#include <benchmark/benchmark.h>

#include <cmath>

#include "editor/ThemeManager.h"
#include "pianoroll/view/BendOverlayLayer.h"
#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/NotesLayer.h"
#include "pianoroll/view/RollImages.h"

namespace
{
constexpr int frameWidth = 1200;
constexpr int frameHeight = 750;
constexpr int visibleNotes = 500;

// 500 notes in the default view (32 beats, pitch 48 .. 72), one after the
// other in their rows; every `stride`th one overlaps the next, so that the
// wheel leaves one of the two for a while; every other note curved. The rest
// lie far beyond the view's end. With `stride` 0 only notes out of view are
// curved: every note in view is sampled and searched, none differs. The
// notes of a beat start together, as a chord's do, unless `staggered`
// starts each row a little later than the one below, as a strum's.
std::vector<NoteData> makeOverlappingSketch (int count, int stride, bool staggered)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.id = i + 1;
        n.noteNumber = 48 + (i / 31) % 24;
        n.startBeat = i < visibleNotes ? (double) (i % 31) + (staggered ? (i / 31) / 64.0 : 0.0) : 200.0 + (double) i * 0.25;
        n.lengthBeats = stride > 0 && i % stride == 0 ? 1.5 : 1.0;
        const auto curved = stride > 0 ? i % 2 == 0 : i >= visibleNotes;
        for (int k = 0; curved && k < 16; ++k)
            n.pitchPoints.push_back ({ k / 15.0, 0.6 * std::sin (k * 0.7) });
        notes.push_back (n);
    }
    return notes;
}

// The sketch, its time index and the frame both benchmarks paint, in
// pitch-wheel or in MPE output.
struct OverlayBench
{
    OverlayBench (int count, int stride, bool staggered, bool pitchWheel)
        : notes (makeOverlappingSketch (count, stride, staggered))
    {
        index.rebuild (notes);
        live.bound = true;
        live.pitchWheelOutput = pitchWheel;
    }

    RollPaintContext context() const
    {
        return { model, notes, index, getThemeManager(), images, RollGeometry (model.view, frameWidth, frameHeight), live };
    }

    RollModel model;
    std::vector<NoteData> notes;
    RollNoteIndex index;
    RollImages images;
    RollLiveState live;
    juce::Image frame { juce::Image::ARGB, frameWidth, frameHeight, true, juce::SoftwareImageType() };
};
} // namespace

// The overlay alone, as the notes layer paints it under the notes in
// pitch-wheel output: every note sampled and searched, the bands of the
// overlapped ones painted. Arguments: notes, and how often one overlaps (1:
// every note; 0: none), and whether the notes of a beat are staggered.
static void BM_RollBendOverlay (benchmark::State& state)
{
    OverlayBench bench ((int) state.range (0), (int) state.range (1), state.range (2) != 0, true);
    const auto context = bench.context();
    const auto visible = bench.index.notesNear (context.geometry.xToBeat (RollView::keyStripWidth),
                                                context.geometry.xToBeat ((float) frameWidth),
                                                RollNoteIndex::anyPitchLow, RollNoteIndex::anyPitchHigh);
    NoteCanvas canvas;
    for (auto _ : state)
    {
        juce::Graphics g (bench.frame);
        canvas.begin (g, context.getNoteArea().toNearestInt());
        paintBendOverlayLayer (canvas, context, visible);
        canvas.end (g);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_RollBendOverlay)
    ->Args ({ 500, 0, 0 })
    ->Args ({ 10500, 0, 0 })
    ->Args ({ 500, 5, 0 })
    ->Args ({ 10500, 5, 0 })
    ->Args ({ 500, 5, 1 })
    ->Args ({ 10500, 5, 1 })
    ->Unit (benchmark::kMillisecond);

// The same sketch's notes layer as the roll paints it, with the overlay
// under the notes in pitch-wheel output and without it in MPE output: what
// the overlay adds to a frame is the difference, the layer being put onto
// the roll once either way. Arguments: how often one note overlaps,
// whether a beat's notes are staggered, pitch-wheel output.
static void BM_RollNotesLayerOutput (benchmark::State& state)
{
    OverlayBench bench (visibleNotes, (int) state.range (0), state.range (1) != 0, state.range (2) != 0);
    bench.images.load (juce::Colours::black);
    const juce::SharedResourcePointer<NoteCanvas> keptAsTheEditorKeepsIt;
    for (auto _ : state)
    {
        juce::Graphics g (bench.frame);
        paintNotesLayer (g, bench.context());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_RollNotesLayerOutput)
    ->Args ({ 5, 0, 0 })
    ->Args ({ 5, 0, 1 })
    ->Args ({ 5, 1, 0 })
    ->Args ({ 5, 1, 1 })
    ->Unit (benchmark::kMillisecond);
