/*
 * Nudges the selected pitch points by first collecting every selected point that still exists,
 * read from a fresh store copy, and then moving each collected point inside one transaction, so
 * the whole nudge is a single undo step.
 */
#include "pianoroll/commands/NudgePoints.h"

#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"

bool nudgeSelectedPoints (RollEditContext& context, double semitones)
{
    // The store's own copy: the roll's may be a frame old.
    const auto current = context.store.copyNotes();
    std::vector<std::pair<PointRef, PitchPoint>> moves;
    for (const auto& ref : context.model.selection.selectedPoints)
        for (const auto& note : current)
            if (note.id == ref.noteId && ref.index >= 0 && ref.index < (int) note.pitchPoints.size())
                moves.push_back ({ ref, note.pitchPoints[(size_t) ref.index] });
    // Stale references, meaning deleted notes or indices past the end of a curve, are dropped
    // here; when none remain no transaction opens at all.
    if (moves.empty())
        return false;

    NoteStore::Transaction edit (context.store);
    for (const auto& [ref, point] : moves)
        edit.movePitchPoint (ref.noteId, ref.index, point.t, point.v + semitones);
    return true;
}
