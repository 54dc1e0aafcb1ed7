// The roll's persisted view values, copied between the processor (which keeps
// them between editors and in its saved state) and the roll.
//
// The loop end, the design values, the Space-to-host flag and the saved
// designs travel on every path (opening, a state read while open, closing)
// like the other values, so that a save with the editor open and a state
// loaded while it is open never leave one side stale.

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
// The join, tool and generator values the roll shows, each beside the view
// value that keeps it: one list serves both directions of the copy.
template <typename ViewState, typename Roll, typename Copy>
void forEachToolValue (ViewState& v, Roll& roll, Copy&& copy)
{
    copy (v.joinLen, roll.joinLen);
    copy (v.joinRand, roll.joinRand);
    copy (v.joinRMin, roll.joinRMin);
    copy (v.joinRMax, roll.joinRMax);
    copy (v.uiTool, roll.currentTool);
    copy (v.uiTriplet, roll.tripletGrid);
    copy (v.uiGridVis, roll.design.gridVisible);
    copy (v.uiGridOp, roll.design.gridOpacity);
    copy (v.uiClean, roll.design.cleanUi);
    copy (v.uiReveal, roll.design.revealMode);
    copy (v.uiFollow, roll.followMode);
    copy (v.uiMarker, roll.playback.playStartBeat);
    copy (v.uiExprH, roll.laneHeight);
    copy (v.uiRampD, roll.lastRamp.depth);
    copy (v.uiRampT, roll.lastRamp.time);
    copy (v.uiRampExt, roll.lastRamp.extendMidi);
    copy (v.uiRampEnd, roll.lastRamp.atEnd);
    copy (v.uiStrumAmt, roll.lastStrum.amount);
    copy (v.uiStrumDir, roll.lastStrum.direction);
    copy (v.uiStrumKeep, roll.lastStrum.keepEnd);
    copy (v.uiNoteLen, roll.lastNoteLength);
    copy (v.uiKbOctave, roll.keyboardOctave);
}
} // namespace

void NoctavelleAudioProcessorEditor::copyLoopDesignAndSpaceBar()
{
    const auto& v = processor.viewState;
    auto& playback = pianoRoll.playback;
    playback.loopStartBar = processor.transport.loopStartBar.load();
    playback.loopEndBeat = processor.viewState.loopEndBeat;
    playback.loopEndManual = processor.viewState.loopEndManual;
    playback.loopCount = processor.transport.loopCount.load();
    playback.playbackMode = processor.transport.playbackMode.load();
    playback.triggerNote = processor.transport.triggerNote.load();

    auto& design = pianoRoll.design;
    design.noteWidthFactor = v.noteWidthFactor;
    design.pitchPointSize = v.pitchPointSize;
    design.playheadColour = v.playheadColor;
    design.playheadOpacity = v.playheadOpacity;
    playback.spaceBarToHost = v.spaceBarDAW;
}

// Before the widgets are wired: what the roll's first paint and the header
// need, and the saved designs.
void NoctavelleAudioProcessorEditor::copyFirstViewState()
{
    const auto& v = processor.viewState;
    copyLoopDesignAndSpaceBar();
    pianoRoll.setScaleHighlight (v.scaleHighlight, v.scaleRoot, v.scaleMode);
    pianoRoll.savedDesigns = v.savedDesigns;
}

// After the roll is bound: view, scale, tools; then the loop and design
// values once more.
void NoctavelleAudioProcessorEditor::copyRestOfViewState()
{
    const auto& v = processor.viewState;
    auto& roll = pianoRoll;

    roll.view.scrollX = v.viewScrollX;
    roll.view.scrollY = v.viewScrollY;
    roll.view.zoomX = v.viewZoomX;
    roll.view.zoomY = v.viewZoomY;
    roll.refreshFromStore();

    roll.scaleHighlight.on = v.scaleHighlight;
    roll.scaleHighlight.root = v.scaleRoot;
    roll.scaleHighlight.scaleIndex = v.scaleMode;
    roll.repaint();
    roll.scaleHighlight.lockToScale = v.scaleLock;
    roll.scaleHighlight.predictor = v.scalePredictor;

    forEachToolValue (v, roll, [] (const auto& saved, auto& shown) { shown = saved; });

    copyLoopDesignAndSpaceBar();
}

// The state-load path: everything, the saved designs included, so that the
// designs of a state read while the editor is open survive its closing.
void NoctavelleAudioProcessorEditor::copyViewStateIntoRoll()
{
    copyFirstViewState();
    copyRestOfViewState();
    pianoRoll.repaint();
}

void NoctavelleAudioProcessorEditor::writeViewStateBack()
{
    const auto& roll = pianoRoll;
    const auto& playback = roll.playback;
    auto& v = processor.viewState;

    processor.transport.loopStartBar.store (playback.loopStartBar);
    processor.viewState.loopEndBeat = playback.loopEndBeat;
    processor.viewState.loopEndManual = playback.loopEndManual;
    processor.transport.loopCount.store (playback.loopCount);
    processor.transport.playbackMode.store (playback.playbackMode);
    processor.transport.triggerNote.store (playback.triggerNote);

    v.scaleHighlight = roll.scaleHighlight.on;
    v.scaleRoot = roll.scaleHighlight.root;
    v.scaleMode = roll.scaleHighlight.scaleIndex;
    v.scaleLock = roll.scaleHighlight.lockToScale;
    v.scalePredictor = roll.scaleHighlight.predictor;

    v.noteWidthFactor = roll.design.noteWidthFactor;
    v.pitchPointSize = roll.design.pitchPointSize;
    v.playheadColor = roll.design.playheadColour;
    v.playheadOpacity = roll.design.playheadOpacity;
    v.spaceBarDAW = playback.spaceBarToHost;

    v.viewScrollX = roll.view.scrollX;
    v.viewScrollY = roll.view.scrollY;
    v.viewZoomX = roll.view.zoomX;
    v.viewZoomY = roll.view.zoomY;

    forEachToolValue (v, roll, [] (auto& saved, const auto& shown) { saved = shown; });

    v.savedDesigns = roll.savedDesigns;
}
