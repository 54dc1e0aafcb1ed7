// The roll's persisted view values, copied between the processor (which keeps
// them between editors and in its saved state) and the roll.
//
// The loop end, the design values, the Space-to-host flag and the saved
// designs travel on every path (opening, a state read while open, closing)
// like the other values, so that a save with the editor open and a state
// loaded while it is open never leave one side stale.

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "engine/NoctavelleAudioProcessor.h"

void NoctavelleAudioProcessorEditor::copyLoopDesignAndSpaceBar()
{
    auto& playback = pianoRoll.playback;
    playback.loopStartBar = processor.loopStartBar;
    playback.loopEndBeat = processor.loopEndBeat;
    playback.loopEndManual = processor.loopEndManual;
    playback.loopCount = processor.loopCount;
    playback.playbackMode = processor.playbackMode.load();
    playback.triggerNote = processor.triggerNote.load();
}

// Before the widgets are wired: the values the roll's first paint and the
// header need.
void NoctavelleAudioProcessorEditor::copyFirstViewState()
{
    copyLoopDesignAndSpaceBar();
}

// After the roll is bound: view, scale, tools; then the loop and design
// values once more, since binding may have touched them.
void NoctavelleAudioProcessorEditor::copyRestOfViewState()
{
    pianoRoll.refreshFromStore();
    copyLoopDesignAndSpaceBar();
}

void NoctavelleAudioProcessorEditor::copyViewStateIntoRoll()
{
    copyFirstViewState();
    copyRestOfViewState();
    pianoRoll.repaint();
}

void NoctavelleAudioProcessorEditor::writeViewStateBack()
{
    const auto& playback = pianoRoll.playback;
    processor.loopStartBar = playback.loopStartBar;
    processor.loopEndBeat = playback.loopEndBeat;
    processor.loopEndManual = playback.loopEndManual;
    processor.loopCount = playback.loopCount;
    processor.playbackMode.store (playback.playbackMode);
    processor.triggerNote.store (playback.triggerNote);
}
