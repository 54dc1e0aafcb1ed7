#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "plugin/NoctavelleAudioProcessor.h"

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
            note.pitchPoints.push_back ({ k / 15.0, std::sin (i + k * 0.7) * 0.2 });
        edit.addNote (note);
    }
}

juce::MouseEvent moveAt (juce::Component& roll, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(), 1.0f, 0.0f, 0.0f,
             0.0f, 0.0f, &roll, &roll, now, position, now, 0, false };
}
} // namespace

// One mouse move over the note area of a large sketch, through the real
// roll: the hit tests of the current tool, the status texts, the tooltip and
// the cursor. Moves alternate between notes and curves and empty rows.
static void BM_RollHover (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    NoctavelleAudioProcessor processor;
    fillStore (processor.noteStore, (int) state.range (0));
    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;
    roll.output = &processor.output;
    roll.setSize (1000, 650);
    roll.stopTimer();
    roll.refreshFromStore();
    roll.model.tools.currentTool = (int) state.range (1);
    roll.model.view.scrollY = 127.0f - 70.0f;
    roll.model.view.scrollX = 1000.0f;

    std::vector<juce::Point<float>> path;
    for (int i = 0; i < 256; ++i)
        path.push_back ({ 40.0f + (float) ((i * 37) % 950), 72.0f + (float) ((i * 53) % 570) });
    size_t i = 0;
    for (auto _ : state)
        roll.mouseMove (moveAt (roll, path[i++ & 255]));
}
BENCHMARK (BM_RollHover)
    ->Args ({ 10000, pencilTool })
    ->Args ({ 10000, pointTool })
    ->Args ({ 10000, selectTool })
    ->Unit (benchmark::kMicrosecond);
