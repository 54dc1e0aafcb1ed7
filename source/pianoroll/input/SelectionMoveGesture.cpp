#include "pianoroll/input/SelectionMoveGesture.h"

#include <set>

#include "engine/NoteStore.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
using Move = RollTimelineDrags::SelectionMove;

constexpr float duplicateDistance = 5.0f;

void duplicateSelection (RollEditContext& context, Move& move)
{
    auto& selection = context.model.selection;
    std::map<int, Move::Origin> copiedOrigins;
    std::set<int> copies;
    for (const auto& note : context.notes)
    {
        const auto origin = move.origins.find (note.id);
        if (origin == move.origins.end())
            continue;
        const auto copyId = context.store.addNote (note);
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

    auto dBeat = geometry.xToBeat (pointer.position.x) - geometry.xToBeat (move.pressPos.x);
    if (! pointer.alt)
        dBeat = snapBeat (context, dBeat);
    const auto dRows = geometry.yToPitch (pointer.position.y) - geometry.yToPitch (move.pressPos.y);
    if (dBeat == 0.0 && dRows == 0 && ! move.duplicatePending && ! move.moved)
        return;

    if (! move.moved)
    {
        // One undo step for the whole drag, copies included.
        context.store.pushUndo();
        if (move.duplicatePending)
            duplicateSelection (context, move);
    }
    move.moved = true;
    for (const auto& [id, origin] : move.origins)
        context.store.moveNote (id, juce::jlimit (0, 127, origin.noteNumber + dRows), std::max (0.0, origin.start + dBeat));
    refreshNotes (context);
}

void SelectionMoveGesture::disarm (RollModel& model) const
{
    model.timelineDrags.selectionMove = {};
}
