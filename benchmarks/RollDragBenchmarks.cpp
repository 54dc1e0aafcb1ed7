#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// Four notes a beat at pitches 36 .. 96, each gently bent by a 16-point curve
// but the first, which the drag moves: a press on a curve takes its point.
void fillStore (NoteStore& store, int count)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < count; ++i)
    {
        NoteData note;
        note.noteNumber = 36 + (i * 7) % 60;
        note.startBeat = i * 0.25;
        note.lengthBeats = 1.0;
        for (int k = 0; k < 16 && i > 0; ++k)
            note.pitchPoints.push_back ({ k / 15.0, std::sin (i + k * 0.7) * 0.2 });
        edit.addNote (note);
    }
}

juce::MouseEvent eventAt (juce::Component& roll, juce::Point<float> position, juce::Point<float> pressedAt,
                          juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &roll, &roll, now, pressedAt, now, 1, position != pressedAt };
}
} // namespace

// One drag event of a note move on a large sketch, through the real roll
// bound to a processor: the store edit with its snapshot for the audio side,
// the roll's refresh of its copy (and what it shares with other instances)
// and the repaint request.
static void BM_RollDragStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    NoctavelleAudioProcessor processor;
    fillStore (processor.noteStore, (int) state.range (0));
    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;
    roll.output = &processor.output;
    roll.setSize (1000, 650);
    roll.refreshFromStore();

    // The first note: pitch 36 at beat 0, below the default view; scroll to
    // it, with 32 beats in view (the default shows half the whole sketch).
    roll.model.view.scrollY = 127.0f - 40.0f;
    roll.model.view.zoomX = (float) roll.model.view.contentBeats / 32.0f;
    const juce::Point<float> pressed { 51.0f, roll.pitchToY (36) + roll.getRowHeight() / 2.0f };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    roll.mouseDown (eventAt (roll, pressed, pressed, left));
    if (! roll.model.drags.noteMove.active)
        state.SkipWithError ("the press did not grab the note");

    // Alt frees the move from the grid, so that every step moves the note.
    const auto dragging = left.withFlags (juce::ModifierKeys::altModifier);
    float offset = 0.0f;
    for (auto _ : state)
    {
        offset = offset > 0.0f ? 0.0f : 7.0f;
        roll.mouseDrag (eventAt (roll, pressed.translated (offset, 0.0f), pressed, dragging));
    }
    roll.mouseUp (eventAt (roll, pressed, pressed, left));
}
BENCHMARK (BM_RollDragStep)->Arg (10000)->Unit (benchmark::kMillisecond);
