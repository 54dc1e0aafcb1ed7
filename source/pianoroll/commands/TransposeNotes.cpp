/*
 * Transposes the roll's target notes by whole semitones in one store transaction. The helper picks
 * the targets from the context's notes and selection. Every target is range-checked before the
 * store is touched, so either all of them move or none does.
 */
#include "pianoroll/commands/TransposeNotes.h"

#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

namespace
{
std::vector<const NoteData*> targetsOf (const RollEditContext& context)
{
    const auto& selection = context.model.selection;
    // With no selected note and no focus (a focus id below 0), every note in the context is a
    // target; otherwise only the notes isNoteSelected accepts.
    const bool all = selection.selectedNotes.empty() && selection.focusNoteId < 0;
    std::vector<const NoteData*> targets;
    for (const auto& note : context.notes)
        if (all || selection.isNoteSelected (note.id))
            targets.push_back (&note);
    return targets;
}
} // namespace

bool transposeNotes (RollEditContext& context, int semitones)
{
    const auto targets = targetsOf (context);
    if (targets.empty() || semitones == 0)
        return false;
    // Both edges refuse alike: a chord moved down against 0 keeps its shape
    // instead of collapsing onto the lowest note.
    for (const auto* note : targets)
    {
        const int moved = note->noteNumber + semitones;
        // For example, note 125 moved by +5 gives 130, which refuses the whole move even when
        // every other target fits.
        if (moved < 0 || moved > 127)
            return false;
    }

    // The transaction is opened only after the check, so a refused move leaves no edit; each note
    // keeps its start beat.
    NoteStore::Transaction edit (context.store);
    for (const auto* note : targets)
        edit.moveNote (note->id, note->noteNumber + semitones, note->startBeat);
    return true;
}
