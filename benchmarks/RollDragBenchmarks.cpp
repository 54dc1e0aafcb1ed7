#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/input/RollPressOrder.h"
#include "pianoroll/model/RollModel.h"
#include "pianoroll/model/RollNoteIndex.h"

namespace
{
// Four notes a beat at pitches 36 .. 96, each bent by a 16-point curve.
void fillStore (NoteStore& store, int count)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < count; ++i)
    {
        NoteData note;
        note.noteNumber = 36 + (i * 7) % 60;
        note.startBeat = i * 0.25;
        note.lengthBeats = 1.0;
        for (int k = 0; k < 16; ++k)
            note.pitchPoints.push_back ({ k / 15.0, std::sin (i + k * 0.7) * 2.0 });
        edit.addNote (note);
    }
}
} // namespace

// One drag event of a note move on a large sketch, as the roll runs it: the
// store edit with its snapshot for the audio side, the roll's refresh of its
// copy and index. (The repaint request that follows only marks the window.)
static void BM_RollDragStep (benchmark::State& state)
{
    NoteStore store;
    fillStore (store, (int) state.range (0));

    RollModel model;
    std::vector<NoteData> notes = store.copyNotes();
    RollNoteIndex index;
    index.rebuild (notes);
    RollInputServices services;
    services.refresh = [&]
    {
        notes = store.copyNotes();
        index.rebuild (notes);
    };
    auto gestures = makeRollPressOrder();
    RollEditContext context { model, store, notes, { model.view, 1000, 650 }, &index, &services };

    // The first note: pitch 36 at beat 0, far below the default view; scroll to it.
    model.view.scrollY = 127.0f - 40.0f;
    RollPointer pointer;
    pointer.leftButton = true;
    pointer.alt = true;
    const auto y = context.geometry.pitchToY (36) + context.geometry.getRowHeight() / 2.0f;
    pointer.position = { 41.0f + 10.0f, y };
    model.overlays.selectionBoxActive = true;
    model.selection.selectedNotes = { notes.front().id };
    gestures.press (context, pointer);
    if (! model.drags.noteMove.active)
        state.SkipWithError ("the press did not grab the note");

    float offset = 0.0f;
    for (auto _ : state)
    {
        offset = offset > 0.0f ? 0.0f : 7.0f;
        pointer.position.x = 51.0f + offset;
        gestures.drag (context, pointer);
    }
    gestures.release (context, pointer);
}
BENCHMARK (BM_RollDragStep)->Arg (10000)->Unit (benchmark::kMillisecond);
