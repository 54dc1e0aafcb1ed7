/*
 * Opens the pitch-point menu over the press and carries out the chosen item. The handler works on
 * a copy of the selection taken when the menu opened, so selection changes made while the menu is
 * open don't redirect delete, copy, paste or Add LFO. Set Pitch and Tune Points instead act
 * through prompts and dialogs that read the roll's state when they run.
 */
#include "pianoroll/menus/PointMenuActions.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/DeletePitchPoints.h"
#include "pianoroll/commands/PitchClipboard.h"
#include "pianoroll/menus/RollMenuPopup.h"
#include "pianoroll/menus/RollPrompts.h"

void showPointContextMenu (PianoRollEditor& roll, int, int, float x, float y)
{
    // Copied by value, because the lambda below keeps this set until the menu's result arrives.
    const auto points = roll.model.selection.selectedPoints;
    // A one-pixel screen area at the press anchors the menu there, rather than at wherever the
    // mouse is when it shows.
    const auto topLeft = roll.localPointToGlobal (juce::Point<float> (x, y)).toInt();
    const auto bottomRight = roll.localPointToGlobal (juce::Point<float> (x + 1.0f, y + 1.0f)).toInt();
    showRollMenu (roll, buildPointContextMenu (points, roll.model.menus.pitchClipboard),
                  [points] (PianoRollEditor& r, int result) { handlePointMenuResult (r, points, result); },
                  { topLeft, bottomRight });
}

void handlePointMenuResult (PianoRollEditor& roll, const std::set<PointRef>& points, int result)
{
    using Id = PointContextMenuId;
    auto& menus = roll.model.menus;
    switch (result)
    {
        case Id::deletePoints:
            deletePitchPoints (*roll.noteStore, points);
            // The deleted points' references would otherwise stay selected.
            roll.model.selection.selectedPoints.clear();
            roll.refreshFromStore();
            roll.repaint();
            break;
        case Id::setPitch: promptSetPitchForPoints (roll); break;
        // Only the first point in the set's order is read. The clipboard is left unchanged when
        // copyPitchOfPoint yields nothing.
        case Id::copyPitch:
            if (! points.empty())
                if (const auto pitch = copyPitchOfPoint (roll.notes, *points.begin()))
                    menus.pitchClipboard = *pitch;
            break;
        case Id::pastePitch:
            // A negative clipboard means nothing has been copied. The menu item is disabled in
            // that case too, but the check is repeated here.
            if (menus.pitchClipboard >= 0.0)
            {
                pastePitchToPoints (*roll.noteStore, points, menus.pitchClipboard, roll.getBendRange());
                roll.refreshFromStore();
                roll.repaint();
            }
            break;
        case Id::tunePoints: RollDialogHooks::call (roll.dialogs.showTunePointsDialog); break;
        case Id::addLfo:
            // The span is recomputed from the captured points, so it matches the menu that offered
            // the item.
            if (const auto span = pointLfoSpan (points); span.noteId >= 0)
                RollDialogHooks::call (roll.dialogs.showPitchLfoDialog, span.noteId, span.first, span.last);
            break;
        default: break;
    }
}
