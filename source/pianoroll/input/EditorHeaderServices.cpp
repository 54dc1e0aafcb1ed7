/*
 * Forwards the header's requests to the piano roll editor. It gives access to the painted
 * controls, the prompts, the tools menu and the keyboard-MIDI dialog, and it repaints the window.
 * The output switch and the audio-scan cancel report false when the processor output or scanner
 * they need is absent or idle.
 */
#include "pianoroll/input/EditorHeaderServices.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/menus/RollPrompts.h"
#include "pianoroll/menus/ToolsMenuActions.h"
#include "files/AudioScanner.h"
#include "engine/OutputSettings.h"

const RollPaintedControls& EditorHeaderServices::getPaintedControls() const
{
    return roll.paintedControls;
}

void EditorHeaderServices::promptStartAtBar()
{
    ::promptStartAtBar (roll);
}

void EditorHeaderServices::promptLoopCount()
{
    ::promptLoopCount (roll);
}

void EditorHeaderServices::showToolsMenu()
{
    // The tools menu is built from a snapshot of the current expression-defaults mode and
    // keyboard-MIDI state.
    ToolsMenuFacts facts;
    facts.expressionDefaultsMode = roll.model.expressionDefaults.mode;
    facts.keyboardMidiEnabled = roll.model.keyboardMidi.enabled;
    ::showToolsMenu (roll, facts);
}

bool EditorHeaderServices::togglePlaybackOutput()
{
    // No bound output means there is nothing to toggle; false tells the caller the press did
    // nothing.
    if (roll.output == nullptr)
        return false;
    auto& flag = roll.output->outputEnabled;
    flag.store (! flag.load());
    return true;
}

bool EditorHeaderServices::cancelAudioScan()
{
    // Cancelling needs a scanner that is busy; otherwise the press reports false.
    if (roll.audioScanner == nullptr || ! roll.audioScanner->isBusy())
        return false;
    roll.audioScanner->requestCancel();
    return true;
}

AudioScanner* EditorHeaderServices::getAudioScanner()
{
    // May be null when the editor has no scanner.
    return roll.audioScanner;
}

void EditorHeaderServices::repaintWindow()
{
    roll.repaint();
    // The header may also be painted outside the roll, so the top-level window repaints too when
    // it is a different component.
    if (auto* window = roll.getTopLevelComponent(); window != nullptr && window != &roll)
        window->repaint();
}

void EditorHeaderServices::showKeyboardMidiDialog()
{
    roll.keyboardMidiDialog.showKeyboardMidiDialog();
}
