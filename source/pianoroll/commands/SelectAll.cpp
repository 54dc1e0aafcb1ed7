/*
 * Select All on the model's selection. With the Point tool it refills the point selection;
 * otherwise it refills the note selection, sets the focus and raises the selection box flag.
 */
#include "pianoroll/commands/SelectAll.h"

#include "pianoroll/RollEditContext.h"
#include "pianoroll/RollTypes.h"

namespace
{
void selectAllPoints (RollEditContext& context)
{
    auto& selection = context.model.selection;
    // Decided before anything is cleared. Selected notes limit which points are picked; with none,
    // every listed note's points are picked.
    const bool onlySelected = ! selection.selectedNotes.empty();
    selection.selectedPoints.clear();
    for (const auto& note : context.notes)
    {
        if (onlySelected && selection.selectedNotes.count (note.id) == 0)
            continue;
        for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
            selection.selectedPoints.insert ({ note.id, i });
    }
}
} // namespace

void selectAll (RollEditContext& context)
{
    if (context.model.tools.currentTool == pointTool)
    {
        selectAllPoints (context);
        return;
    }

    auto& selection = context.model.selection;
    selection.selectedNotes.clear();
    for (const auto& note : context.notes)
        if (! note.ghosted)
            selection.selectedNotes.insert (note.id);
    // Focus goes to the first listed note; an empty list leaves the focus as it was.
    if (! context.notes.empty())
        selection.focusNoteId = context.notes.front().id;
    context.model.overlays.selectionBoxActive = true;
}
