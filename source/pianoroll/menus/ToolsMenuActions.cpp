/*
 * Drops the tools menu down from the header's button and carries out the chosen item. Most items
 * open a dialog through the roll's dialog hooks. The grid items set the model's triplet flag
 * directly, and Unghost All changes the note store and refreshes the roll.
 */
#include "pianoroll/menus/ToolsMenuActions.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/GhostNotes.h"
#include "pianoroll/commands/PitchLfoAnchors.h"
#include "pianoroll/menus/RollMenuPopup.h"

namespace
{
// Acts on the first note in the selection's order. The roll refreshes from the store after the
// span is prepared, even when no span results. A negative first index opens no dialog.
void openLfoOnFirstSelected (PianoRollEditor& roll)
{
    const auto& selection = roll.model.selection;
    if (selection.selectedNotes.empty())
        return;
    const auto b = *selection.selectedNotes.begin();
    const auto span = prepareToolsLfoSpan (*roll.noteStore, b, selection.selectedPoints);
    roll.refreshFromStore();
    if (span.first >= 0)
        RollDialogHooks::call (roll.dialogs.showPitchLfoDialog, b, span.first, span.second);
}
} // namespace

void showToolsMenu (PianoRollEditor& roll, const ToolsMenuFacts& facts)
{
    const auto button = roll.paintedControls.toolsMenuButtonBounds;
    // The menu is anchored to a 1x1 rectangle in screen coordinates at the button's bottom-left
    // corner.
    const auto corner = roll.localPointToGlobal (juce::Point<int> ((int) button.getX(), (int) button.getBottom()));
    showRollMenu (roll, buildToolsMenu (roll.model, roll.notes, facts), handleToolsMenuResult,
                  { corner.x, corner.y, 1, 1 }, 150);
}

void handleToolsMenuResult (PianoRollEditor& roll, int result)
{
    using Id = ToolsMenuId;
    const auto& dialogs = roll.dialogs;
    switch (result)
    {
        // 0 means the menu was dismissed with no choice, so nothing changes and nothing is
        // repainted.
        case 0: return;
        case Id::quadGrid: roll.model.tools.tripletGrid = false; break;
        case Id::tripletGrid: roll.model.tools.tripletGrid = true; break;
        case Id::ramp: RollDialogHooks::call (dialogs.showRampDialog); break;
        case Id::strum: RollDialogHooks::call (dialogs.showStrumDialog); break;
        case Id::joinSettings: RollDialogHooks::call (dialogs.showJoinSettingsDialog); break;
        case Id::scaleHighlight: RollDialogHooks::call (dialogs.showScaleHighlightDialog); break;
        // This returns instead of breaking, so this item skips the repaint that the other handled
        // items get.
        case Id::computerKeyboard: RollDialogHooks::call (dialogs.showKeyboardMidiDialog); return;
        case Id::lfo: openLfoOnFirstSelected (roll); break;
        case Id::chop: RollDialogHooks::call (dialogs.showChopDialog); break;
        case Id::unison: RollDialogHooks::call (dialogs.showUnisonDialog); break;
        case Id::unghostAll: unghostAllNotes (*roll.noteStore); roll.refreshFromStore(); break;
        case Id::mpeDefaults: RollDialogHooks::call (dialogs.openExpressionDefaults); break;
        default: return;
    }
    roll.repaint();
}
