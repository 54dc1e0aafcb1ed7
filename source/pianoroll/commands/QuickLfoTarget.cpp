/*
 * Picks the note and point span the pitch LFO dialog opens on. prepareQuickLfoTarget settles the
 * note, adding the focus note to an empty selection. giveTwoPoints makes sure the note's curve has
 * two or more points, in an undo step of its own. The span is then the note's two selected points,
 * or the whole curve.
 */
#include "pianoroll/commands/QuickLfoTarget.h"

#include <algorithm>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

namespace
{
// Adds what a curve of fewer than two points lacks; the number of points after.
int giveTwoPoints (NoteStore& store, int id)
{
    // Reads a fresh copy from the store, so edits not yet seen by the roll count; a note that is
    // gone gives 0.
    for (const auto& note : store.copyNotes())
        if (note.id == id)
        {
            const auto& points = note.pitchPoints;
            if (points.size() >= 2)
                return (int) points.size();
            // The points are an edit of their own, undone apart from the LFO.
            NoteStore::Transaction edit (store);
            if (points.empty())
            {
                edit.addPitchPoint (id, 0.0, 0.0);
                edit.addPitchPoint (id, 1.0, 0.0);
            }
            else
                edit.addPitchPoint (id, points.front().t > 0.01 ? 0.0 : 1.0, 0.0);
            // Either branch adds what makes two points: two to an empty curve, or the missing end
            // to a single point.
            return 2;
        }
    return 0;
}
} // namespace

QuickLfoTarget prepareQuickLfoTarget (RollEditContext& context)
{
    auto& selection = context.model.selection;
    // This changes the model's selection: the focus note stays selected after the call.
    if (selection.selectedNotes.empty() && selection.focusNoteId >= 0)
        selection.selectedNotes.insert (selection.focusNoteId);
    if (selection.selectedNotes.empty())
        return {};

    QuickLfoTarget target;
    // The note used is the first in the selection's iteration order.
    target.noteId = *selection.selectedNotes.begin();
    const int count = giveTwoPoints (context.store, target.noteId);
    if (count < 2)
        return {};

    std::vector<int> chosen;
    for (const auto& ref : selection.selectedPoints)
        if (ref.noteId == target.noteId)
            chosen.push_back (ref.index);
    if (chosen.size() == 2)
    {
        target.firstIndex = std::min (chosen[0], chosen[1]);
        target.secondIndex = std::max (chosen[0], chosen[1]);
    }
    else
        target.secondIndex = count - 1;
    return target;
}
