/*
 * Runs Align Note-On for the selection or, without one, the focus note, checking copies first so
 * that an edit that would change nothing opens no undo step.
 */
#include "pianoroll/commands/AlignNoteOns.h"

#include <vector>

#include "engine/NoteEdits.h"
#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

namespace
{
// Selected notes win over the focus note; with neither there are no targets.
std::vector<int> targetsOf (const RollSelection& selection)
{
    if (! selection.selectedNotes.empty())
        return { selection.selectedNotes.begin(), selection.selectedNotes.end() };
    if (selection.focusNoteId >= 0)
        return { selection.focusNoteId };
    return {};
}

// Tried on copies first, so that a key that changes nothing leaves the undo
// history as it was.
bool anyWouldChange (const std::vector<NoteData>& notes, const std::vector<int>& targets)
{
    for (const auto& note : notes)
        for (const int id : targets)
            if (note.id == id)
            {
                auto copy = note;
                if (absorbStartBendInto (copy))
                    return true;
            }
    return false;
}
} // namespace

bool alignNoteOns (RollEditContext& context)
{
    const auto targets = targetsOf (context.model.selection);
    if (targets.empty())
        return false;
    // Targets exist but none starts bent: the key counts as handled with no edit.
    if (! anyWouldChange (context.notes, targets))
        return true;

    NoteStore::Transaction edit (context.store);
    for (const int id : targets)
        edit.absorbStartBend (id);
    return true;
}
