/*
 * place creates a note under a Pencil press in its own undo step, focuses and selects it, arms the
 * drag with its id and starts a preview. The armed drag moves the note by snapped beat and pitch,
 * or with Alt resizes it, both without a new undo step. release stores a resized length as the
 * next default, and disarm clears the drag record.
 */
#include "pianoroll/input/NewNoteGesture.h"

#include <algorithm>

#include "engine/NoteStore.h"
#include "pianoroll/input/DefaultExpression.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/RollPreview.h"

bool NewNoteGesture::place (RollEditContext& context, const RollPointer& pointer)
{
    auto& model = context.model;
    auto& selection = model.selection;
    // Focus and point selection are cleared before the occupancy check, so a refused press still
    // leaves nothing focused.
    selection.focusNoteId = -1;
    selection.selectedPoints.clear();

    const auto& geometry = context.geometry;
    auto beat = geometry.xToBeat (pointer.position.x);
    const auto pitch = snapPitch (context, geometry.yToPitch (pointer.position.y));
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    // The beat is clamped after snapping, so the note never starts before beat 0.
    beat = std::max (0.0, beat);
    if (context.hitTests().isCellOccupied (pitch, beat))
        return false;

    int id = -1;
    {
        NoteStore::Transaction edit (context.store);
        // The note takes the last remembered length, but never less than 0.125 beat.
        id = edit.createNote (pitch, beat, std::max (0.125, model.tools.lastNoteLength));
        applyDefaultExpression (edit, model, id);
    }
    refreshNotes (context);
    selection.focusNoteId = id;
    selection.selectedNotes = { id };
    // resized starts false, so release keeps a length only when the drag changed it.
    model.drags.newNote = { id, false };
    startPreview (context, pitch, 80, 0.0, model.expressionDefaults.active());
    return true;
}

bool NewNoteGesture::isArmed (const RollModel& model) const
{
    return model.drags.newNote.noteId >= 0;
}

void NewNoteGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    auto& newNote = model.drags.newNote;
    const auto& geometry = context.geometry;
    auto beat = geometry.xToBeat (pointer.position.x);

    if (pointer.alt)
    {
        // Alt alone snaps the note's end, while Alt with Shift leaves it free.
        if (! pointer.shift)
            beat = snapBeat (context, beat);
        {
            // The press took the undo step.
            NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
            if (const auto* note = edit.findNote (newNote.noteId))
            {
                const auto span = beat - note->startBeat;
                // With Shift the raw span is used, at least 1/32 beat. Otherwise the span is
                // raised to the snapped quarter beat and snapped again; if snapBeat rounds to a
                // 0.25 grid, a span of 0.6 becomes 0.5.
                const auto length = pointer.shift ? std::max (1.0 / 32.0, span)
                                                  : std::max (1.0 / 32.0, snapBeat (context, std::max (snapBeat (context, 0.25), span)));
                edit.resizeNote (newNote.noteId, length);
                newNote.resized = true;
            }
        }
        refreshNotes (context);
        return;
    }

    // Without Alt the move always lands on the grid and never before beat 0.
    beat = std::max (0.0, snapBeat (context, beat));
    const auto pitch = snapPitch (context, geometry.yToPitch (pointer.position.y));
    // A temporary transaction with no undo step applies the move; the press's step covers it.
    NoteStore::Transaction (context.store, NoteStore::UndoStep::none).moveNote (newNote.noteId, pitch, beat);
    // A new preview starts only when the row changes, not on every beat step.
    if (pitch != model.overlays.previewNote)
        startPreview (context, pitch, 80, 0.0, model.expressionDefaults.active());
    refreshNotes (context);
}

void NewNoteGesture::release (RollEditContext& context, const RollPointer&) const
{
    auto& newNote = context.model.drags.newNote;
    // A drag that only moved the note leaves the remembered length alone.
    if (! newNote.resized)
        return;
    if (const auto* note = context.store.findNote (newNote.noteId))
        context.model.tools.lastNoteLength = std::max (note->lengthBeats, 0.125);
}

void NewNoteGesture::disarm (RollModel& model) const
{
    model.drags.newNote = {};
}
