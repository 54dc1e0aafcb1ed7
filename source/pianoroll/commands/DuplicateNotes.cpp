/*
 * Copies the selected notes from the roll's copy, shifts them all by one offset and adds them as
 * new notes in one transaction. The selection then moves to the copies.
 */
#include "pianoroll/commands/DuplicateNotes.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

namespace
{
// Uses the loop length when a non-empty range is active. Otherwise it uses the span of the
// originals: for example, notes covering beats 4 to 6 and 5 to 9 give 5.
double offsetFor (const RollEditContext& context, const std::vector<NoteData>& originals)
{
    const auto& loop = context.model.overlays.loopRange;
    if (loop.active && loop.startBeat < loop.endBeat)
        return loop.endBeat - loop.startBeat;

    auto start = std::numeric_limits<double>::max();
    auto end = std::numeric_limits<double>::lowest();
    for (const auto& note : originals)
    {
        start = std::min (start, note.startBeat);
        end = std::max (end, note.startBeat + note.lengthBeats);
    }
    return end - start;
}
} // namespace

bool duplicateSelectedNotes (RollEditContext& context)
{
    auto& selection = context.model.selection;
    std::vector<NoteData> originals;
    for (const auto& note : context.notes)
        if (selection.selectedNotes.count (note.id) > 0)
            originals.push_back (note);
    if (originals.empty())
        return false;

    const auto offset = offsetFor (context, originals);
    // Cleared before adding, so only the new ids end up selected, and the first copy added becomes
    // the focus.
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;

    NoteStore::Transaction edit (context.store);
    for (auto note : originals)
    {
        note.startBeat += offset;
        const int id = edit.addNote (std::move (note));
        selection.selectedNotes.insert (id);
        if (selection.focusNoteId < 0)
            selection.focusNoteId = id;
    }
    return true;
}
