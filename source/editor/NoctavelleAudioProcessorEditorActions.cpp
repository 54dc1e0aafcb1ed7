// What the header's small buttons do when clicked.

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "pianoroll/model/TimelineEnd.h"
#include "gui/platform/HostKeyboard.h"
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
    // A recording take keeps the timeline it started with, however far the
    // new notes reach.
    const bool starting = ! processor.transport.playing.load();
    if (starting && processor.recordArmed.load())
        pianoRoll.recordEndBeat = getTimelineEndBeat (pianoRoll.model.playback, pianoRoll.notes, false, 0.0);

    processor.togglePlayback (beat);
    if (! processor.transport.playing.load())
        pianoRoll.recordEndBeat = 0.0;
}

bool NoctavelleAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // Keys reach the editor itself when no component of it holds the focus
    // (the window came back without the window system handing the focus on);
    // on the roll's page they are the roll's keys.
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return activeTab == pianoRollTab && pianoRoll.isShowing() && pianoRoll.keyPressed (key);

    if (pianoRoll.model.playback.spaceBarToHost)
    {
        // The host's own window starts or stops its transport; the
        // standalone program has none above the editor.
        getHostKeyboard().postSpaceToHost (*this);
    }
    else if (! processor.output.outputEnabled.load())
    {
        pianoRoll.showOutputDisabledToast();
    }
    else if (processor.transport.hostPlaying.load())
    {
        pianoRoll.showPauseHostToast();
    }
    else
    {
        const auto& loop = pianoRoll.model.overlays.loopRange;
        const bool fromLoop = loop.active && loop.startBeat < loop.endBeat;
        processor.togglePlayback (fromLoop ? loop.startBeat : pianoRoll.model.playback.playStartBeat);
    }
    return true;
}

void NoctavelleAudioProcessorEditor::focusGained (FocusChangeType)
{
    // The window system gives the focus back to the window, and the framework
    // to the editor, whenever the window is activated again: after a chooser,
    // a message box or another program. Without this the roll's tool and edit
    // keys would stay dead until the next click in the roll.
    if (activeTab == pianoRollTab && pianoRoll.isShowing())
        pianoRoll.grabKeyboardFocus();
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
