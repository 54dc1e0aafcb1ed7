/*
 * Resizes notes from either edge: one note, or the whole selection it belongs to. armStartEdge and
 * armEndEdge start at once, take an undo step and record lengths (and starts, for trimming).
 * armPending only records the press. drag promotes it to an end resize once the pointer leaves a
 * 4-pixel slop, while a release within the slop places a new note instead. Each drag applies the
 * anchor note's delta to every recorded note, and release tidies pitch curves and LFOs.
 */
#include "pianoroll/input/ResizeGesture.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/input/DefaultExpression.h"
#include "pianoroll/input/PitchLfoRebuild.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
constexpr double shortest = 1.0 / 64.0;
constexpr float moveSlop = 4.0f;

// The pressed note alone, or the whole selection when it belongs to it.
bool resizesSelection (const RollModel& model, int noteId)
{
    // A lone selected note, or a note outside the selection, resizes alone.
    return model.selection.selectedNotes.size() > 1 && model.selection.selectedNotes.count (noteId) > 0;
}

void recordLengths (RollEditContext& context, int noteId)
{
    auto& drags = context.model.drags;
    drags.resizeOrigLengths.clear();
    if (resizesSelection (context.model, noteId))
    {
        for (const auto& note : context.notes)
            if (context.model.selection.isNoteSelected (note.id))
                drags.resizeOrigLengths[note.id] = note.lengthBeats;
    }
    else if (const auto* note = findRollNote (context.notes, noteId))
        drags.resizeOrigLengths[noteId] = note->lengthBeats;
}

void beginResize (RollEditContext& context, int noteId, bool trimmingStart)
{
    auto& overlays = context.model.overlays;
    overlays.resizing = true;
    overlays.trimmingStart = trimmingStart;
    overlays.resizeAnchorId = noteId;
}

void trimStart (RollEditContext& context, NoteStore::Transaction& edit, double beat)
{
    auto& drags = context.model.drags;
    const auto anchor = context.model.overlays.resizeAnchorId;
    const auto s0 = drags.resizeOrigStarts.count (anchor) > 0 ? drags.resizeOrigStarts.at (anchor) : 0.0;
    const auto l0 = drags.resizeOrigLengths.count (anchor) > 0 ? drags.resizeOrigLengths.at (anchor) : 0.25;
    // The delta comes from the anchor, whose new start is held between 0 and 1/64 before its end.
    // Example: anchor start 4, length 2, beat 7 gives start 5.984375, a delta of 1.984375.
    const auto delta = juce::jlimit (0.0, std::max (0.0, s0 + l0 - shortest), beat) - s0;
    for (const auto& [id, start] : drags.resizeOrigStarts)
    {
        const auto length = drags.resizeOrigLengths.count (id) > 0 ? drags.resizeOrigLengths.at (id) : 0.25;
        // Each note moves its start by the same delta while keeping its end, floored at beat 0 and
        // at 1/64 length.
        const auto newStart = std::max (0.0, start + delta);
        edit.setStartAndLength (id, newStart, std::max (shortest, start + length - newStart));
    }
}

void moveEnd (RollEditContext& context, NoteStore::Transaction& edit, double beat)
{
    auto& drags = context.model.drags;
    const auto anchor = context.model.overlays.resizeAnchorId;
    const auto* note = findRollNote (context.notes, anchor);
    if (note == nullptr)
        return;
    const auto l0 = drags.resizeOrigLengths.count (anchor) > 0 ? drags.resizeOrigLengths.at (anchor) : note->lengthBeats;
    // The anchor's new length comes from the pointer, and every recorded note changes by the same
    // amount. Example: anchor start 4, original length 1, beat 6 gives delta 1, so a note of 0.5
    // becomes 1.5.
    const auto delta = std::max (shortest, beat - note->startBeat) - l0;
    for (const auto& [id, length] : drags.resizeOrigLengths)
        edit.resizeNote (id, std::max (shortest, length + delta));
}

// A press on an end marker that never moved: a note at the release point,
// its length by the zoom.
void placeNoteInstead (RollEditContext& context, const RollPointer& pointer)
{
    const auto& geometry = context.geometry;
    auto beat = geometry.xToBeat (pointer.position.x);
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    const auto ppb = geometry.getPixelsPerBeat();
    // Above 50 pixels per beat the note is a quarter beat, from 15 to 50 one beat, below 15 four
    // beats.
    const auto length = ppb > 50.0f ? 0.25 : (ppb >= 15.0f ? 1.0 : 4.0);
    int id = -1;
    {
        // This transaction takes its own undo step, since a pending press took none.
        NoteStore::Transaction edit (context.store);
        id = edit.createNote (geometry.yToPitch (pointer.position.y), std::max (0.0, beat), length);
        // A negative id means nothing was created, so the selection is left alone.
        if (id < 0)
            return;
        applyDefaultExpression (edit, context.model, id);
    }
    refreshNotes (context);
    context.model.selection.focusNoteId = id;
    context.model.selection.selectedNotes = { id };
}
} // namespace

void ResizeGesture::armStartEdge (RollEditContext& context, int noteId)
{
    auto& model = context.model;
    context.store.pushUndo();
    beginResize (context, noteId, true);
    model.selection.focusNoteId = noteId;
    model.drags.resizeOrigLengths.clear();
    model.drags.resizeOrigStarts.clear();
    // A press outside a multi-note selection reduces the selection to this note.
    if (! resizesSelection (model, noteId))
        model.selection.selectedNotes = { noteId };
    // Records the anchor and, when the whole selection resizes, each selected note.
    for (const auto& note : context.notes)
        if (note.id == noteId || (resizesSelection (model, noteId) && model.selection.selectedNotes.count (note.id) > 0))
        {
            model.drags.resizeOrigLengths[note.id] = note.lengthBeats;
            model.drags.resizeOrigStarts[note.id] = note.startBeat;
        }
}

void ResizeGesture::armEndEdge (RollEditContext& context, int noteId)
{
    auto& model = context.model;
    model.selection.focusNoteId = noteId;
    if (! resizesSelection (model, noteId))
        model.selection.selectedNotes = { noteId };
    context.store.pushUndo();
    beginResize (context, noteId, false);
    model.drags.resizeOrigStarts.clear();
    recordLengths (context, noteId);
}

void ResizeGesture::armPending (RollEditContext& context, const RollPointer& pointer, int noteId)
{
    context.model.drags.pendingResizeNoteId = noteId;
    context.model.drags.resizePressPos = pointer.position;
}

bool ResizeGesture::isArmed (const RollModel& model) const
{
    return model.overlays.resizing || model.drags.pendingResizeNoteId >= 0;
}

void ResizeGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& drags = context.model.drags;
    const auto pending = drags.pendingResizeNoteId;
    // A pending press becomes an end resize only after moving more than 4 pixels and while its
    // note still exists. The undo step is taken then, so a click that never moves costs none.
    if (pending >= 0 && std::round (pointer.position.getDistanceFrom (drags.resizePressPos)) > moveSlop
        && findRollNote (context.notes, pending) != nullptr)
    {
        context.store.pushUndo();
        beginResize (context, pending, false);
        recordLengths (context, pending);
        drags.pendingResizeNoteId = -1;
    }

    auto& overlays = context.model.overlays;
    if (! overlays.resizing || overlays.resizeAnchorId < 0)
        return;
    auto beat = context.geometry.xToBeat (pointer.position.x);
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    {
        // The press (or the drag's first move) took the undo step.
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        if (overlays.trimmingStart)
            trimStart (context, edit, beat);
        else
            moveEnd (context, edit, beat);
    }
    refreshNotes (context);
}

void ResizeGesture::release (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    auto& drags = model.drags;
    // Under the slop, the pending press places a new note. At a rounded distance of exactly 4
    // pixels, neither this nor drag's promotion happens.
    if (drags.pendingResizeNoteId >= 0 && std::round (pointer.position.getDistanceFrom (drags.resizePressPos)) < moveSlop)
        placeNoteInstead (context, pointer);
    drags.pendingResizeNoteId = -1;

    const auto anchor = model.overlays.resizeAnchorId;
    if (! model.overlays.resizing || anchor < 0)
        return;
    refreshNotes (context);
    // A copy of the recorded notes, so only those notes are visited; setting the anchor's entry
    // makes sure it is among them.
    auto resized = drags.resizeOrigLengths;
    resized[anchor] = 0.0;
    std::vector<int> withLfos;
    {
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none); // within the press's step
        for (const auto& note : context.notes)
        {
            if (resized.count (note.id) == 0)
                continue;
            // The anchor's final length becomes the remembered note length, at least 1/8 beat.
            if (note.id == anchor)
                model.tools.lastNoteLength = std::max (note.lengthBeats, 0.125);
            // The bend holds to the new end rather than falling back at it.
            if (! note.pitchPoints.empty() && std::abs (note.pitchPoints.back().t - 1.0) > 0.01)
                edit.addPitchPoint (note.id, 1.0, note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats));
            // LFO rebuilds wait until this transaction closes, since rebuildPitchLfoPoints
            // refreshes the notes and opens its own.
            if (! note.pitchLfos.empty())
                withLfos.push_back (note.id);
        }
    }
    for (const auto id : withLfos)
        rebuildPitchLfoPoints (context, id);
    // Refreshed again so the roll sees the rebuilt LFOs.
    refreshNotes (context);
}

void ResizeGesture::disarm (RollModel& model) const
{
    model.overlays.resizing = false;
    model.overlays.trimmingStart = false;
    model.overlays.resizeAnchorId = -1;
    // Clears pending and active state together, so isArmed is false afterwards.
    model.drags.pendingResizeNoteId = -1;
    model.drags.resizeOrigLengths.clear();
    model.drags.resizeOrigStarts.clear();
}
