/*
 * Routes a key press on the piano roll through a fixed chain. It first refreshes a stale note
 * copy, then gives the key to the help overlay (which swallows every key while open), colour
 * naming, Escape, the computer-keyboard MIDI keys and the Ctrl+Shift+D dump. After that it tries
 * groups of handlers in order: fixed Ctrl keys, generators, clipboard, tools, view, edits and
 * later actions; the first that reports true ends the chain. Commands run on a RollEditContext
 * built from the roll's model, store, note copy, geometry and index. After a note edit, edited()
 * pulls the store into the roll's copy and repaints. Bindable keys go through the global
 * KeyBindings, so rebinding moves those actions while the fixed Ctrl combinations stay put.
 * Actions with dialogs come from roll.keyActions and are skipped when unset.
 */
#include "pianoroll/input/RollKeyHandler.h"
#include "pianoroll/input/CustomColourNameKeys.h"

#include <cmath>

#include "editor/KeyStrokes.h"
#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/AlignNoteOns.h"
#include "pianoroll/commands/CopyLaneRange.h"
#include "pianoroll/commands/CopyNotes.h"
#include "pianoroll/commands/CutSelectedNotes.h"
#include "pianoroll/commands/DeleteSelection.h"
#include "pianoroll/commands/DeselectAll.h"
#include "pianoroll/commands/DuplicateNotes.h"
#include "pianoroll/commands/NudgePoints.h"
#include "pianoroll/commands/PasteLaneRange.h"
#include "pianoroll/commands/PasteNotes.h"
#include "pianoroll/commands/QuickLfoTarget.h"
#include "pianoroll/commands/RedoEdit.h"
#include "pianoroll/commands/SelectAll.h"
#include "pianoroll/commands/TransposeNotes.h"
#include "pianoroll/commands/UndoEdit.h"
#include "pianoroll/commands/ZoomToFit.h"
#include "pianoroll/input/RollSpaceKey.h"
#include "pianoroll/input/ComputerKeyboardKeys.h"
#include "pianoroll/model/ToolButtonHints.h"
#include "generators/ChordShapes.h"
#include "platform/UserFolders.h"
#include "pianoroll/RollProcessor.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"
#include "pianoroll/model/OverlayPainters.h"

namespace
{
using Mods = juce::ModifierKeys;
constexpr int ctrl = Mods::ctrlModifier;
constexpr int shift = Mods::shiftModifier;

// The framework's equality: exactly these modifiers, letters in either case.
bool is (const juce::KeyPress& key, int keyCode, int modifiers)
{
    return key == juce::KeyPress (keyCode, Mods (modifiers), 0);
}

bool action (const juce::KeyPress& key, int actionId)
{
    // Goes through the user's current bindings, so whether extra modifiers still match rests on
    // KeyBindings::matches.
    return getKeyBindings().matches (actionId, toKeyStroke (key));
}

// Ctrl plus the action's current main key.
bool ctrlVariant (const juce::KeyPress& key, int actionId)
{
    const auto& binding = getKeyBindings().getShortcut (actionId);
    // An action whose main key is 0 has no Ctrl variant.
    return binding.key != 0 && is (key, binding.key, ctrl);
}

bool hasSelection (const PianoRollEditor& roll)
{
    return ! roll.model.selection.selectedNotes.empty();
}

RollEditContext contextOf (PianoRollEditor& roll)
{
    // The context carries a pointer to the roll's note index, so commands can search near a
    // position instead of scanning.
    return { roll.model, *roll.noteStore, roll.notes, roll.getGeometry(), &roll.noteIndex };
}

void run (const std::function<void()>& fn)
{
    if (fn)
        fn();
}

// After an edit of the notes: the roll's copy follows, then the frame.
void edited (PianoRollEditor& roll)
{
    // The store refresh comes first, so the repaint draws the edited notes.
    roll.refreshFromStore();
    roll.repaint();
}

// The status line names the tool a key switched to, with what it does,
// until the pointer moves; the pointer's old context no longer applies.
juce::String toolSwitchText (const PianoRollEditor& roll, int tool)
{
    // The hint state is rebuilt from the settings and the chord model on each switch; the handler
    // keeps no state of its own.
    ToolButtonHintState state;
    state.rightClickMode = getAppSettings().getRightClickMode();
    state.chordFamily = chordFamilyName (roll.model.chords.settings.familyIndex);
    state.chordName = roll.model.chords.currentShape().name;
    return toolButtonHint (tool, getKeyBindings(), state);
}

void setTool (PianoRollEditor& roll, int tool)
{
    roll.model.tools.currentTool = tool;
    // Clearing the old message lets the tool-switch text show.
    roll.model.status.statusMessage = {};
    roll.model.status.toolSwitchText = toolSwitchText (roll, tool);
    roll.applyToolCursor();
    roll.repaint();
}

void openQuickLfo (PianoRollEditor& roll, bool dialogAlways)
{
    auto& actions = roll.keyActions;
    auto context = contextOf (roll);
    // The quick path needs stored quick settings, no forced dialog, and a selection or focus note.
    // When only the focus note exists, it is added to the selection so applyQuickLfo has a target.
    if (! dialogAlways && actions.hasQuickLfo && (hasSelection (roll) || roll.model.selection.focusNoteId >= 0))
    {
        if (roll.model.selection.selectedNotes.empty())
            roll.model.selection.selectedNotes.insert (roll.model.selection.focusNoteId);
        run (actions.applyQuickLfo);
        return;
    }
    // Otherwise the target note and its two indexes are prepared through the context; a negative
    // note id stops without a dialog. The roll's copy is refreshed before the dialog opens.
    const auto target = prepareQuickLfoTarget (context);
    if (target.noteId < 0)
        return;
    roll.refreshFromStore();
    if (actions.showPitchLfoDialog)
        actions.showPitchLfoDialog (target.noteId, target.firstIndex, target.secondIndex);
}
} // namespace

bool RollKeyHandler::keyPressed (PianoRollEditor& roll, const juce::KeyPress& key)
{
    // The commands read the roll's copy; an edit from elsewhere (a recorded
    // note, a clip) may not have been painted yet.
    if (roll.noteStore->getVersion() != roll.copiedVersion)
        roll.refreshFromStore();

    // helpOverlayKey reports every key as handled, so while help is open no other shortcut runs.
    if (roll.model.panels.helpOpen)
        return helpOverlayKey (roll, key);
    if (customColourNameKey (roll.model, key))
    {
        roll.repaint();
        return true;
    }
    // Escape continues down the chain only when escapeKey finds nothing to do.
    if (is (key, juce::KeyPress::escapeKey, 0) && escapeKey (roll))
        return true;
    // The computer-keyboard keys are tried before any letter shortcut, so a key they claim never
    // reaches the bindings.
    if (computerKeyboardKeys::keyPressed (roll, key))
        return true;
    if (is (key, 'd', ctrl | shift))
    {
        run (roll.keyActions.dumpPluginState);
        roll.repaint();
        return true;
    }
    // Short-circuit order decides overlaps: the first group that returns true ends the chain.
    // Ctrl+Shift+D is taken above before clipboardKey's Ctrl+D.
    return fixedCtrlKey (roll, key) || generatorKey (roll, key) || clipboardKey (roll, key) || toolKey (roll, key)
        || viewKey (roll, key) || editKey (roll, key) || laterActionKey (roll, key);
}

bool RollKeyHandler::helpOverlayKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    auto& help = roll.model.helpKeys;
    if (help.editorOpen)
        return shortcutCaptureKey (roll, key);

    const auto typed = key.getTextCharacter();
    // Slash, question mark or Escape closes help and clears the search. Backspace drops one
    // character, and printable ASCII 32 .. 126 is appended. Each of these resets the scroll to the
    // top. Other keys are swallowed without a repaint.
    if (typed == '/' || typed == '?' || key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        roll.model.panels.helpOpen = false;
        help.searchText = {};
        help.scroll = 0.0f;
    }
    else if (key.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        help.searchText = help.searchText.dropLastCharacters (1);
        help.scroll = 0.0f;
    }
    else if (typed >= 32 && typed <= 126)
    {
        help.searchText += juce::String::charToString (typed);
        help.scroll = 0.0f;
    }
    else
        return true;
    roll.repaint();
    return true;
}

bool RollKeyHandler::shortcutCaptureKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    auto& help = roll.model.helpKeys;
    const bool escape = key.getKeyCode() == juce::KeyPress::escapeKey;
    // With the editor open but no capture running, only Escape acts, closing the editor; any other
    // key is swallowed.
    if (! help.captureActive)
    {
        if (escape)
        {
            // Esc cancels: a modifier conflict left behind goes back to the
            // last set that had none, which is also what the file holds.
            getKeyBindings().restoreKeptModifiers();
            help.editorOpen = help.captureActive = false;
            help.statusText = {};
            roll.repaint();
        }
        return true;
    }

    auto& bindings = getKeyBindings();
    const auto code = key.getKeyCode();
    const auto typed = (int) key.getTextCharacter();
    // Escape ends the capture with no change. Delete or Backspace clears the alt key only while
    // capturing an alt key; while capturing a main key they match no branch and leave the capture
    // running.
    if (escape)
        help.statusText = {};
    else if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && help.captureAltKey)
    {
        bindings.clearAltKey (help.captureActionId);
        help.statusText = "Removed alt key";
        getAppSettings().save();
    }
    else if (typed >= 33 && typed <= 126)
    {
        const auto lower = (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) typed);
        const auto conflict = bindings.findKeyConflict (help.captureActionId, lower);
        // The status names the action that held the key, with the key shown in uppercase.
        help.statusText = conflict.conflict ? "Unbound \"" + conflict.otherDisplayName + "\" (was "
                                                  + juce::String::charToString ((juce::juce_wchar) lower).toUpperCase() + ")"
                                            : juce::String();
        if (help.captureAltKey)
            bindings.setAltKey (help.captureActionId, lower);
        else
            bindings.setKey (help.captureActionId, lower);
        getAppSettings().save();
    }
    else
        return true;

    // Only an accepted change, a cleared alt key or Escape reaches here and ends the capture.
    help.captureActive = false;
    roll.repaint();
    return true;
}

bool RollKeyHandler::escapeKey (PianoRollEditor& roll)
{
    auto& panels = roll.model.panels;
    // The selection box is part of the selection: Escape lets it go whatever
    // else the key does.
    const bool hadBox = std::exchange (roll.model.overlays.selectionBoxActive, false);
    if (panels.designPanelOpen)
        panels.designPanelOpen = false;
    else if (panels.cameraSettingsOpen)
        panels.cameraSettingsOpen = false;
    else if (roll.processor != nullptr)
    {
        roll.processor->requestPanic();
        auto& overlays = roll.model.overlays;
        // The chained assignment sets all three overlay fields to -1.
        overlays.keyStripNote = overlays.previewNote = overlays.previewPitch = -1;
        roll.model.chordPreview.forget();
        // The panic silences the held keys' notes; their releases then send nothing.
        roll.model.keyboardMidi.forgetHeldKeys();
    }
    else if (! hadBox)
        return false;
    roll.repaint();
    return true;
}

bool RollKeyHandler::fixedCtrlKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    auto context = contextOf (roll);
    // Undo, redo and select-all are always consumed, even with nothing to undo or redo. Redo takes
    // both Ctrl+Shift+Z and Ctrl+Y.
    if (is (key, 'z', ctrl))
    {
        if (undoLastEdit (context))
            edited (roll);
        return true;
    }
    if (is (key, 'z', ctrl | shift) || is (key, 'y', ctrl))
    {
        if (redoLastEdit (context))
            edited (roll);
        return true;
    }
    if (is (key, 'a', ctrl))
    {
        selectAll (context);
        roll.repaint();
        return true;
    }
    return false;
}

bool RollKeyHandler::generatorKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    auto& actions = roll.keyActions;
    const bool selected = hasSelection (roll);
    const bool ctrlDown = key.getModifiers().isCtrlDown();
    const auto& selection = roll.model.selection;

    // The plain binding applies the quick ramp and the Ctrl variant opens its dialog. The key is
    // consumed and the roll repainted even without a selection.
    if (action (key, KeyBindingAction::quickRamp) || ctrlVariant (key, KeyBindingAction::quickRamp))
    {
        if (selected)
            run (ctrlDown ? actions.showRampDialog : actions.applyQuickRamp);
        roll.repaint();
        return true;
    }
    if (is (key, 'q', ctrl) && (selected || selection.focusNoteId >= 0))
    {
        // The curve tab simplifies the lane's curve; other tabs simplify the selected notes. The
        // roll refreshes whether or not the action was set.
        run (roll.model.lane.isCurveTab() ? actions.simplifyExpressionLane : actions.simplifySelectedNotes);
        edited (roll);
        return true;
    }
    if (key.getTextCharacter() == 'n' && ! ctrlDown)
    {
        auto context = contextOf (roll);
        // The key is consumed only when alignNoteOns changed something; otherwise it continues to
        // the later handlers.
        if (alignNoteOns (context))
        {
            edited (roll);
            return true;
        }
    }
    if (action (key, KeyBindingAction::strum) || ctrlVariant (key, KeyBindingAction::strum))
    {
        if (selected)
            run (! ctrlDown && actions.hasQuickStrum ? actions.applyQuickStrum : actions.showStrumDialog);
        return true;
    }
    if (action (key, KeyBindingAction::chop) || ctrlVariant (key, KeyBindingAction::chop))
    {
        if (selected)
            run (! ctrlDown && actions.hasQuickChop ? actions.applyQuickChop : actions.showChopDialog);
        return true;
    }
    if (action (key, KeyBindingAction::unison))
    {
        if (selected)
            run (actions.showUnisonDialog);
        return true;
    }
    // Taken here only with the Point tool and at least 2 selected points. Otherwise the same
    // binding reaches laterActionKey, which merges selected notes.
    if (action (key, KeyBindingAction::quickJoin) && roll.model.tools.currentTool == pointTool
        && selection.selectedPoints.size() > 1)
    {
        run (actions.joinNotesAtPoints);
        edited (roll);
        return true;
    }
    return false;
}

bool RollKeyHandler::clipboardKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    auto context = contextOf (roll);
    if (is (key, 'c', ctrl))
    {
        // A lane range copy takes precedence; notes are copied only when no lane range was copied.
        // Paste follows the same order.
        if (! copyLaneRange (context))
            copySelectedNotes (context);
        return true;
    }
    if (is (key, 'x', ctrl))
    {
        if (cutSelectedNotes (context))
            edited (roll);
        return true;
    }
    if (is (key, 'v', ctrl))
    {
        if (pasteLaneRange (context) || pasteNotes (context))
            edited (roll);
        return true;
    }
    if (is (key, 'd', ctrl))
    {
        deselectAll (roll.model);
        roll.repaint();
        return true;
    }
    if (is (key, 'b', ctrl))
    {
        if (duplicateSelectedNotes (context))
            edited (roll);
        return true;
    }
    return false;
}

bool RollKeyHandler::toolKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    // The first binding that matches picks the tool.
    static const std::pair<int, int> tools[] = {
        { KeyBindingAction::toolPoint, pointTool },     { KeyBindingAction::toolPencil, pencilTool },
        { KeyBindingAction::toolSelect, selectTool },   { KeyBindingAction::toolCut, cutTool },
        { KeyBindingAction::toolBrush, brushTool },     { KeyBindingAction::toolStamp, stampTool },
        { KeyBindingAction::toolPerform, performTool },
    };
    for (const auto& [actionId, tool] : tools)
        if (action (key, actionId))
        {
            setTool (roll, tool);
            return true;
        }

    const auto typed = key.getTextCharacter();
    // W cycles the perform lane only under the Perform tool, resetting its value. A tool binding
    // on W matches first in the loop above.
    if ((typed == 'w' || typed == 'W') && roll.model.tools.currentTool == performTool && ! key.getModifiers().isCtrlDown())
    {
        auto& perform = roll.model.perform;
        perform.lane = nextPerformLane (perform.lane);
        perform.laneValue = 0.0;
        roll.repaint();
        return true;
    }
    return false;
}

bool RollKeyHandler::viewKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    if (action (key, KeyBindingAction::toggleHelp))
    {
        // keyPressed sends every key elsewhere while help is open, so here help is closed and this
        // opens it only when overlayPainters::help is set. The search, tab and scroll are reset.
        roll.model.panels.helpOpen = overlayPainters::help && ! roll.model.panels.helpOpen;
        roll.model.helpKeys.searchText = {};
        roll.model.helpKeys.tab = 0;
        roll.model.helpKeys.scroll = 0.0f;
        roll.repaint();
        return true;
    }
    if (action (key, KeyBindingAction::cycleFollow))
    {
        auto& follow = roll.model.follow;
        // Any mode other than off goes to off and forgets the followed note; off goes to playhead.
        // The key never selects following a note.
        if (follow.followMode != followOff)
        {
            follow.followMode = followOff;
            follow.followNoteId = -1;
        }
        else
            follow.followMode = followPlayhead;
        roll.repaint();
        return true;
    }
    if (action (key, KeyBindingAction::zoomToFit))
    {
        auto context = contextOf (roll);
        if (zoomToFit (context))
            roll.repaint();
        return true;
    }
    // Space is consumed with any modifiers, after the bindable view actions.
    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        RollSpaceKey::press (roll, key);
        return true;
    }
    return false;
}

bool RollKeyHandler::editKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    auto context = contextOf (roll);
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // Delete and Backspace are consumed even when nothing was deleted.
        if (deleteSelection (context))
            edited (roll);
        return true;
    }

    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;
    const int direction = code == juce::KeyPress::upKey ? 1 : -1;
    // Ctrl moves 12 steps and Shift moves 1. Ctrl+Down gives -12. No modifier, or any other mix,
    // returns false and lets the arrows fall through.
    const int step = is (key, code, ctrl) ? 12 : is (key, code, shift) ? 1 : 0;
    if (step == 0)
        return false;

    // With the Point tool and selected points, the arrows nudge the points instead of transposing
    // the notes.
    const bool nudgePoints = roll.model.tools.currentTool == pointTool && ! roll.model.selection.selectedPoints.empty();
    if (nudgePoints ? nudgeSelectedPoints (context, direction * step) : transposeNotes (context, direction * step))
        edited (roll);
    return true;
}

bool RollKeyHandler::laterActionKey (PianoRollEditor& roll, const juce::KeyPress& key)
{
    auto& actions = roll.keyActions;
    if (action (key, KeyBindingAction::quickJoin))
    {
        // Reached only when generatorKey did not take the binding. It merges only with 2 or more
        // selected notes, but the key is consumed either way.
        if (roll.model.selection.selectedNotes.size() > 1)
        {
            run (actions.mergeSelectedNotes);
            edited (roll);
        }
        return true;
    }
    if (ctrlVariant (key, KeyBindingAction::quickJoin))
    {
        run (actions.showJoinSettingsDialog);
        return true;
    }
    if (action (key, KeyBindingAction::quickLFO) || ctrlVariant (key, KeyBindingAction::quickLFO))
    {
        // Ctrl forces the dialog even when quick settings are stored.
        openQuickLfo (roll, key.getModifiers().isCtrlDown());
        roll.repaint();
        return true;
    }
    if (action (key, KeyBindingAction::toggleOscilloscope))
    {
        // An unset toggle counts as closed. Once open, it points at the first note of the
        // selection, converted to equal-temperament frequency with note 69 at 440 Hz: note 81
        // gives 880, note 57 gives 220.
        const bool open = actions.toggleOscilloscope ? actions.toggleOscilloscope() : false;
        if (open && hasSelection (roll) && actions.pointOscilloscopeAt)
        {
            const int id = *roll.model.selection.selectedNotes.begin();
            for (const auto& note : roll.notes)
                if (note.id == id)
                    actions.pointOscilloscopeAt (id, 440.0 * std::pow (2.0, (note.noteNumber - 69) / 12.0));
        }
        return true;
    }
    if (action (key, KeyBindingAction::toggleReveal))
    {
        roll.model.design.revealMode = ! roll.model.design.revealMode;
        roll.repaint();
        return true;
    }
    // A fixed Ctrl+Shift+R toggles the runner, whatever the bindings say.
    if (is (key, 'r', ctrl | shift))
    {
        roll.model.design.runnerVisible = ! roll.model.design.runnerVisible;
        roll.repaint();
        return true;
    }
    return false;
}
