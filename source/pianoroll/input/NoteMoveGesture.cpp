/*
 * Moves a pressed note or the whole selection by beats and whole semitones, optionally duplicating
 * it first. arm records the press and the note's original pitch and start, plus the selection's
 * origins for a duplicate. It also pushes the one undo step that every later drag step writes
 * into. drag turns the pointer offset into beats and semitones, makes the copies once the pointer
 * has gone far enough, and moves either the copies or the originals; with Ctrl the leftover
 * fraction of a semitone shifts the pitch curves. release inserts a pending Shift-click point when
 * no copy was made, and disarm resets all three drag records.
 */
#include "pianoroll/input/NoteMoveGesture.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/commands/InsertPitchPoint.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/RollPreview.h"

namespace
{
// This is how many pixels the pointer must travel before a pending duplicate is made; shorter
// drags stay a click.
constexpr float duplicateThreshold = 5.0f;

std::map<int, RollDrags::PitchAndStart> originsOfSelection (const RollEditContext& context)
{
    // Origins are keyed by source id, so each copy moves from where its source began, not from
    // where it has got to.
    std::map<int, RollDrags::PitchAndStart> origins;
    for (const auto& note : context.notes)
        if (context.model.selection.selectedNotes.count (note.id) > 0)
            origins[note.id] = { note.noteNumber, note.startBeat };
    return origins;
}

void duplicateSelection (RollEditContext& context, NoteStore::Transaction& edit)
{
    auto& model = context.model;
    auto& move = model.drags.noteMove;
    // No step of its own: nothing moved while the copy was pending, so the
    // press's step already holds the notes as they were.
    std::set<int> copies;
    for (const auto& note : context.notes)
    {
        if (model.selection.selectedNotes.count (note.id) == 0)
            continue;
        const auto copyId = edit.addNote (note);
        move.duplicateIds[note.id] = copyId;
        copies.insert (copyId);
        // The pressed note's copy becomes the moved and focused note, so the drag keeps following
        // it.
        if (note.id == move.anchorId)
            move.noteId = model.selection.focusNoteId = copyId;
    }
    // The selection switches to the copies, so the originals stay in place.
    model.selection.selectedNotes = copies;
    move.duplicatePending = false;
    move.duplicated = true;
    // Any pending Shift-click is dropped once the press has become a duplicate.
    model.drags.shiftClick.pending = false;
}

void shiftCurves (const RollEditContext& context, NoteStore::Transaction& edit, double semitones)
{
    const auto& selected = context.model.selection.selectedNotes;
    // With several notes selected every selected curve shifts; otherwise only the moved note's
    // curve shifts.
    if (selected.size() > 1)
        for (const auto id : selected)
            edit.shiftPitchPoints (id, semitones);
    else
        edit.shiftPitchPoints (context.model.drags.noteMove.noteId, semitones);
}

int movedPitch (const RollEditContext& context, int origin, int semitones)
{
    // The pitch is clamped to 0..127 before snapPitch, so origin 125 plus 5 semitones becomes 127
    // before snapping.
    return snapPitch (context, juce::jlimit (0, 127, origin + semitones));
}

void moveCopies (RollEditContext& context, NoteStore::Transaction& edit, const RollPointer& pointer, double dBeat, int semitones)
{
    auto& move = context.model.drags.noteMove;
    // The offset is snapped so the pressed note's start lands on the grid, and every copy moves by
    // that same offset, which keeps their spacing.
    if (! pointer.alt)
        dBeat = snapBeat (context, move.origStart + dBeat) - move.origStart;
    for (const auto& [source, copy] : move.duplicateIds)
    {
        const auto origin = move.duplicateOrigins.find (source);
        if (origin != move.duplicateOrigins.end())
            edit.moveNote (copy, movedPitch (context, origin->second.noteNumber, semitones),
                           std::max (0.0, origin->second.start + dBeat));
    }
}

// Moves the selection, or the one pressed note; the pitch the one note now
// has, or -1 for a selection.
int moveOriginals (RollEditContext& context, NoteStore::Transaction& edit, const RollPointer& pointer, double dBeat,
                   int semitones, double fraction)
{
    auto& model = context.model;
    auto& move = model.drags.noteMove;
    if (! pointer.alt)
        dBeat = snapBeat (context, move.origStart + dBeat) - move.origStart;
    // Only the change since the last step is applied, because earlier steps already shifted the
    // curves by appliedFraction.
    const auto delta = fraction - move.appliedFraction;
    const bool bendCurves = pointer.ctrl && std::abs (delta) > 0.0001;

    // Without stored selection origins only the pressed note moves, even when several notes are
    // selected.
    if (model.selection.selectedNotes.size() > 1 && ! move.selectionOrigins.empty())
    {
        for (const auto id : model.selection.selectedNotes)
        {
            const auto origin = move.selectionOrigins.find (id);
            // Selected notes that have no stored origin stay where they are.
            if (origin == move.selectionOrigins.end())
                continue;
            edit.moveNote (id, movedPitch (context, origin->second.noteNumber, semitones),
                           std::max (0.0, origin->second.start + dBeat));
            if (bendCurves)
                edit.shiftPitchPoints (id, delta);
        }
        return -1;
    }

    const auto pitch = movedPitch (context, move.origPitch, semitones);
    edit.moveNote (move.noteId, pitch, std::max (0.0, move.origStart + dBeat));
    if (bendCurves)
        edit.shiftPitchPoints (move.noteId, delta);
    return pitch;
}

// The previewed note follows the moved one, curve and all.
void followWithPreview (RollEditContext& context, int pitch)
{
    auto& model = context.model;
    const auto& move = model.drags.noteMove;
    // Only a single moved note with a running preview is followed; a group move returns -1 and is
    // skipped.
    if (pitch >= 0 && model.selection.selectedNotes.size() <= 1 && model.overlays.previewNote >= 0)
    {
        auto sounding = pitch;
        if (const auto* note = findRollNote (context.notes, move.noteId); note != nullptr && ! note->pitchPoints.empty())
            sounding += (int) std::round (note->pitchPoints.front().v);
        // The running preview is bent by the difference from its started note rather than
        // restarted.
        sendPreviewWheel (context, sounding - model.overlays.previewNote);
        model.overlays.previewPitch = sounding;
    }
}
} // namespace

void NoteMoveGesture::arm (RollEditContext& context, const RollPointer& pointer, int noteId, bool duplicate)
{
    auto& model = context.model;
    const auto* note = findRollNote (context.notes, noteId);
    // The undo step is pushed before any change, and later transactions pass UndoStep::none, so
    // the whole drag undoes at once.
    context.store.pushUndo();
    auto& move = model.drags.noteMove;
    move = {};
    move.active = true;
    move.noteId = noteId;
    move.anchorId = noteId;
    move.pressPos = pointer.position;
    move.duplicatePending = duplicate;
    // If the note is not found, the original pitch and start keep the values the reset gave them.
    if (note != nullptr)
    {
        move.origPitch = note->noteNumber;
        move.origStart = note->startBeat;
    }
    if (duplicate)
        move.duplicateOrigins = originsOfSelection (context);
}

bool NoteMoveGesture::isArmed (const RollModel& model) const
{
    // A running segment move takes precedence over the note move.
    return model.drags.noteMove.active && ! model.drags.segmentEdit.moving;
}

void NoteMoveGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    auto& move = model.drags.noteMove;
    // Any drag step cancels a pending segment edit.
    model.drags.segmentEdit.pending = false;
    if (move.noteId < 0)
        return;

    const auto dx = pointer.position.x - move.pressPos.x;
    const auto dy = pointer.position.y - move.pressPos.y;
    // For example, dx 3 and dy 3 give about 4.2 pixels, which is under the threshold, so no copy
    // is made yet.
    if (move.duplicatePending && std::hypot (dx, dy) < duplicateThreshold)
        return;

    const auto dBeat = (double) dx / context.geometry.getPixelsPerBeat();
    // Screen y grows downward, so dy is negated to make an upward drag raise the pitch.
    const auto p = (double) -dy / context.geometry.getRowHeight();
    int semitones;
    double fraction = 0.0;
    if (pointer.ctrl)
    {
        // With Ctrl, p splits into whole semitones and a remainder in [-0.5, 0.5); p = 1.7 gives 2
        // semitones and a fraction of -0.3.
        semitones = (int) std::floor (p + 0.5);
        fraction = p - semitones;
    }
    else
        semitones = (int) std::round (p);

    int pitch = -1;
    {
        // One edit for the whole step of the drag; the press took the undo step.
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        // duplicateSelection clears duplicatePending, so the copies are made only once per drag.
        if (move.duplicatePending)
            duplicateSelection (context, edit);
        // Letting go of Ctrl takes the curves' fractional shift back.
        if (! pointer.ctrl && std::abs (move.appliedFraction) > 0.0001)
        {
            shiftCurves (context, edit, -move.appliedFraction);
            move.appliedFraction = 0.0;
        }
        // Once duplicated, only the copies move and the originals keep their places.
        if (move.duplicated)
            moveCopies (context, edit, pointer, dBeat, semitones);
        else
            pitch = moveOriginals (context, edit, pointer, dBeat, semitones, fraction);
    }
    refreshNotes (context);

    if (! move.duplicated)
    {
        followWithPreview (context, pitch);
        // The fraction is stored only after it was applied, so the next step shifts the curves by
        // the difference alone.
        if (pointer.ctrl)
            move.appliedFraction = fraction;
    }
    autoScrollKeepingPress (context, pointer, move.pressPos);
}

void NoteMoveGesture::release (RollEditContext& context, const RollPointer&) const
{
    auto& drags = context.model.drags;
    // The point is inserted only when a Shift-click is pending and the press never moved far
    // enough to make a copy, since making a copy clears both flags.
    if (! drags.shiftClick.pending || ! drags.noteMove.duplicatePending)
        return;
    // The press's step is still unused: the point goes into it.
    {
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        insertPitchPoint (edit, context.notes, drags.shiftClick.noteId, drags.shiftClick.t, drags.shiftClick.offset);
    }
    refreshNotes (context);
}

void NoteMoveGesture::disarm (RollModel& model) const
{
    // All three records are cleared, so no later drag sees a stale note move, Shift-click or
    // segment edit.
    model.drags.noteMove = {};
    model.drags.shiftClick = {};
    model.drags.segmentEdit = {};
}
