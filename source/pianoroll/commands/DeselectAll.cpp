/*
 * Sets the focus to -1, empties the note and point selections, and turns off the loop range, the
 * loop flag and the selection box.
 */
#include "pianoroll/commands/DeselectAll.h"

#include "pianoroll/model/RollModel.h"

void deselectAll (RollModel& model)
{
    model.selection.focusNoteId = -1;
    model.selection.selectedNotes.clear();
    model.selection.selectedPoints.clear();
    model.overlays.loopRange.active = false;
    model.overlays.loopFlagActive = false;
    model.overlays.selectionBoxActive = false;
}
