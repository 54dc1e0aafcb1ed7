#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// Notes from `firstBeat` on, four a beat, each with a short curve.
void fillStore (NoteStore& store, int count, double firstBeat)
{
    NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
    for (int i = 0; i < count; ++i)
    {
        NoteData note;
        note.noteNumber = 36 + (i * 7) % 60;
        note.startBeat = firstBeat + i * 0.25;
        note.lengthBeats = 1.0;
        for (int k = 0; k < 4; ++k)
            note.pitchPoints.push_back ({ k / 3.0, 0.1 * k });
        edit.addNote (note);
    }
}
} // namespace

// One frame of a resting roll (a sketch of 200 notes) while another instance
// in the process holds `count` notes that do not change; 0: no other instance.
static void BM_RollFrameWithAnotherInstance (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    NoctavelleAudioProcessor processor;
    fillStore (processor.noteStore, 200, 0.0);
    PianoRollEditor roll (processor.noteStore);
    roll.processor = &processor;
    roll.output = &processor.output;
    roll.setSize (1200, 750);
    roll.stopTimer();
    roll.refreshFromStore();

    std::unique_ptr<NoctavelleAudioProcessor> other;
    std::unique_ptr<PianoRollEditor> otherRoll;
    if (state.range (0) > 0)
    {
        other = std::make_unique<NoctavelleAudioProcessor>();
        // Past the view's end: what they cost a frame is their reading, not their drawing.
        fillStore (other->noteStore, (int) state.range (0), 5000.0);
        otherRoll = std::make_unique<PianoRollEditor> (other->noteStore);
        otherRoll->processor = other.get();
        otherRoll->stopTimer();
        otherRoll->refreshFromStore(); // publishes its notes
    }

    juce::Image frame (juce::Image::ARGB, 1200, 750, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        roll.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_RollFrameWithAnotherInstance)->Arg (0)->Arg (10000)->Unit (benchmark::kMillisecond);
