// What the header's small buttons do when clicked.

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"

void NoctavelleAudioProcessorEditor::undo()
{
    if (processor.noteStore.canUndo())
    {
        processor.noteStore.undo();
        pianoRoll.repaint();
    }
}

void NoctavelleAudioProcessorEditor::redo()
{
    if (processor.noteStore.canRedo())
    {
        processor.noteStore.redo();
        pianoRoll.repaint();
    }
}

void NoctavelleAudioProcessorEditor::toggleFollow()
{
    if (pianoRoll.model.follow.followMode != followOff)
    {
        pianoRoll.model.follow.followMode = followOff;
        pianoRoll.model.follow.followNoteId = -1;
    }
    else
    {
        pianoRoll.model.follow.followMode = 1;
    }

    const int mode = pianoRoll.model.follow.followMode;
    followButton.followMode = (mode >= 1 && mode <= 3) ? mode : 0;
    followButton.repaint();
}

void NoctavelleAudioProcessorEditor::toggleReveal()
{
    pianoRoll.model.design.revealMode = ! pianoRoll.model.design.revealMode;
    revealButton.revealOn = pianoRoll.model.design.revealMode;
    revealButton.repaint();
    pianoRoll.repaint();
}

void NoctavelleAudioProcessorEditor::toggleRecordArm()
{
    bool wasArmed = processor.recordArmed.load();
    while (! processor.recordArmed.compare_exchange_weak (wasArmed, ! wasArmed)) {}
    const bool armed = ! wasArmed;
    if (! armed)
    {
        // The free-running clock of recording without a transport restarts
        // at the next arming.
        processor.recorder.freeClockRunning.store (false);
        processor.recorder.freeClockBeat.store (0.0);
    }
    recordButton.armed = armed;
    recordButton.repaint();

    if (pianoRoll.isShowing())
        pianoRoll.grabKeyboardFocus();
}

void NoctavelleAudioProcessorEditor::togglePlay()
{
    processor.togglePlayback (pianoRoll.model.playback.playStartBeat);
}

void NoctavelleAudioProcessorEditor::playFromBeat (double beat)
{
    processor.togglePlayback (beat);
    if (! processor.transport.playing.load())
        pianoRoll.recordEndBeat = 0.0;
}

void NoctavelleAudioProcessorEditor::toggleMute()
{
    const bool muted = ! processor.output.muted.load();
    processor.output.muted.store (muted);
    soundButton.audioOn = ! muted;
    soundButton.repaint();
    pianoRoll.repaint();
}

void NoctavelleAudioProcessorEditor::toggleMetronome()
{
    const bool on = ! processor.transport.metronomeEnabled.load();
    processor.transport.metronomeEnabled.store (on);
    metronomeButton.on = on;
    metronomeButton.repaint();
}
