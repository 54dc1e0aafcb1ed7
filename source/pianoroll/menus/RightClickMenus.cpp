#include "pianoroll/menus/RightClickMenus.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/menus/NoteContextMenuActions.h"
#include "pianoroll/menus/PointMenuActions.h"
#include "pianoroll/menus/SelectionNoteMenuActions.h"
#include "pianoroll/menus/SmallNoteMenuActions.h"

void openMenusRequestedByPress (PianoRollEditor& roll)
{
    auto& menus = roll.model.menus;
    if (const auto ghost = menus.ghostMenuNoteId; ghost >= 0)
    {
        menus.ghostMenuNoteId = -1;
        showGhostNoteMenu (roll, ghost);
    }
    if (const auto target = menus.selectionMenuTargetId; target >= 0)
    {
        menus.selectionMenuTargetId = -1;
        showSelectionNoteMenu (roll, target);
    }
}

void openMenusRequestedByRelease (PianoRollEditor& roll)
{
    auto& menus = roll.model.menus;
    showNoteContextMenu (roll);
    if (menus.pointMenuPending)
    {
        menus.pointMenuPending = false;
        const auto point = menus.pointMenuTarget;
        showPointContextMenu (roll, point.noteId, point.index, menus.pointMenuX, menus.pointMenuY);
    }
}
