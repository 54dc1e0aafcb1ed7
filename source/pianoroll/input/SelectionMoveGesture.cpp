/*
 * Moves every selected note by the same beat and row offsets from the press. arm stores each
 * selected note's original pitch and start; drag applies the pointer's offset to those originals
 * on every event, so nothing drifts, and on the first real move it may swap the originals for
 * copies first.
 */
#include "pianoroll/input/SelectionMoveGesture.h"

#include <set>

#include "engine/NoteStore.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
using Move = RollTimelineDrags::SelectionMove;

// How far, in px, a Shift press must travel before the copies are made.
constexpr float duplicateDistance = 5.0f;

// Adds a copy of each moved note in the drag's own transaction, then points origins and the
// selection at the copies, leaving the originals where they were.
void duplicateSelection (RollEditContext& context, NoteStore::Transaction& edit, Move& move)
{
    auto& selection = context.model.selection;
    std::map<int, Move::Origin> copiedOrigins;
    std::set<int> copies;
    for (const auto& note : context.notes)
    {
        const auto origin = move.origins.find (note.id);
        if (origin == move.origins.end())
            continue;
        const auto copyId = edit.addNote (note);
        copies.insert (copyId);
        copiedOrigins[copyId] = origin->second;
    }
    move.origins = std::move (copiedOrigins);
    selection.selectedNotes = copies;
    selection.focusNoteId = copies.empty() ? -1 : *copies.begin();
    move.duplicatePending = false;
    move.duplicated = true;
}
} // namespace

void SelectionMoveGesture::arm (RollEditContext& context, const RollPointer& pointer)
{
    auto& move = context.model.timelineDrags.selectionMove;
    move = {};
    move.active = true;
    move.pressPos = pointer.position;
    move.duplicatePending = pointer.shift;
    for (const auto& note : context.notes)
        if (context.model.selection.selectedNotes.count (note.id) > 0)
            move.origins[note.id] = { note.noteNumber, note.startBeat };
}

void SelectionMoveGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& move = context.model.timelineDrags.selectionMove;
    const auto& geometry = context.geometry;
    if (move.duplicatePending && pointer.position.getDistanceFrom (move.pressPos) < duplicateDistance)
        return;

    // The beat offset snaps as a whole unless Alt; rows are whole pitch steps.
    auto dBeat = geometry.xToBeat (pointer.position.x) - geometry.xToBeat (move.pressPos.x);
    if (! pointer.alt)
        dBeat = snapBeat (context, dBeat);
    const auto dRows = geometry.yToPitch (pointer.position.y) - geometry.yToPitch (move.pressPos.y);
    // Until something moves, a zero offset does nothing, so no empty undo step is pushed; a
    // pending copy goes ahead even at zero offset.
    if (dBeat == 0.0 && dRows == 0 && ! move.duplicatePending && ! move.moved)
        return;

    {
        // One undo step for the whole drag, copies included: its first move takes it.
        NoteStore::Transaction edit (context.store, move.moved ? NoteStore::UndoStep::none : NoteStore::UndoStep::push);
        if (! move.moved && move.duplicatePending)
            duplicateSelection (context, edit, move);
        move.moved = true;
        for (const auto& [id, origin] : move.origins)
            edit.moveNote (id, juce::jlimit (0, 127, origin.noteNumber + dRows), std::max (0.0, origin.start + dBeat));
    }
    refreshNotes (context);
}

void SelectionMoveGesture::disarm (RollModel& model) const
{
    model.timelineDrags.selectionMove = {};
}
