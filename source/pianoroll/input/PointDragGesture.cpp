/*
 * Drags pitch points. arm records the press position, the grabbed point's value, and each selected
 * point's note start, length and press values. It also takes one undo step and starts a preview.
 * drag turns the pointer into a target with targetOf and applies it to the focus point alone
 * through stretchByPoint. With the Point tool and several points selected, it instead moves the
 * whole group by offsets from the recorded values. Each drag refreshes the notes, updates the
 * preview and keeps pitch LFOs in step; release rebuilds the focus note's LFOs.
 */
#include "pianoroll/input/PointDragGesture.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/LfoAnchorSync.h"
#include "pianoroll/input/PitchLfoRebuild.h"
#include "pianoroll/input/PitchPointStretch.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/RollPreview.h"

namespace
{
struct Target
{
    double t;
    double v;
};

// Where the pointer puts the dragged point: t unclamped (the ends stretch),
// v in whole semitones unless Ctrl, within the note's pitch, the bend range
// and the scale.
Target targetOf (RollEditContext& context, const RollPointer& pointer, const NoteData& note)
{
    const auto& geometry = context.geometry;
    const auto& drag = context.model.drags.pointDrag;
    const auto length = note.lengthBeats;
    // t is the pointer's beat offset as a fraction of the note. A zero-length note gives a
    // non-finite t, which drag rejects.
    auto t = (pointer.position.x - geometry.beatToX (note.startBeat)) / (geometry.getPixelsPerBeat() * length);
    if (! pointer.alt)
        t = (snapBeat (context, note.startBeat + t * length) - note.startBeat) / length;

    // v is relative to the value at press, so the point moves by pointer distance rather than
    // jumping to the row under it.
    auto v = drag.pressPoint.v + geometry.pitchDeltaFromDy (pointer.position.y - drag.pressPos.y);
    if (! pointer.ctrl)
        v = std::round (v);
    // Keeps the absolute pitch noteNumber + v within 0 to 127. With note 60, v is held in -60 to
    // 67.
    v = juce::jlimit ((double) -note.noteNumber, (double) (127 - note.noteNumber), v);
    auto clamped = clampToBendRange (context, v);
    if (isScaleLocked (context.model) && ! pointer.ctrl)
        clamped = snapPitch (context, (int) clamped + note.noteNumber) - note.noteNumber;
    return { t, clamped };
}

void dragOne (RollEditContext& context, const NoteData& note, int index, Target target)
{
    const auto stretched = stretchByPoint (note, index, target.t, target.v);
    // Taken before the edit, from the unchanged point count.
    const bool anchor = isLfoDialogAnchor (context, note.id, index, (int) note.pitchPoints.size());
    {
        // The press took the undo step.
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        switch (stretched.kind)
        {
            case PointStretch::Kind::endMoved:
                edit.resizeNote (note.id, stretched.length);
                edit.setPitchPoints (note.id, stretched.points);
                break;
            case PointStretch::Kind::startMoved:
                edit.setStartAndLength (note.id, stretched.start, stretched.length);
                edit.setPitchPoints (note.id, stretched.points);
                break;
            case PointStretch::Kind::none:
                if (anchor)
                    edit.movePitchPointFree (note.id, index, target.t, target.v);
                else
                    edit.movePitchPoint (note.id, index, target.t, target.v);
                break;
        }
    }
    // Crushed points leave the list; the dragged one keeps being dragged.
    context.model.overlays.dragPointIndex = stretched.draggedIndex;
    refreshNotes (context);
}

// Every selected point follows the focus point, in one edit of the store.
void moveGroup (RollEditContext& context, const RollPointer& pointer, const NoteData& focus, Target target)
{
    auto& drags = context.model.drags;
    auto& drag = drags.pointDrag;
    const auto& geometry = context.geometry;
    // The group moves by the pointer's horizontal travel since the press, in beats.
    auto dBeat = (double) (pointer.position.x - drag.pressPos.x) / geometry.getPixelsPerBeat();
    if (! pointer.alt)
    {
        // The snap is applied to the focus point's beat at press, so the focus point lands on the
        // grid and every other point moves by the same delta. Example: focus at beat 5.1 with a
        // raw delta of 0.8 snaps to 6, giving a delta of 0.9.
        const auto origin = drag.groupOrigNotes.count (focus.id) > 0 ? drag.groupOrigNotes.at (focus.id)
                                                                      : RollDrags::StartAndLength { focus.startBeat, focus.lengthBeats };
        const auto b0 = origin.start + origin.length * drag.pressPoint.t;
        dBeat = snapBeat (context, b0 + dBeat) - b0;
    }
    const auto dv = target.v - drag.pressPoint.v;
    // Without services the bend range falls back to 48.
    const auto range = (double) (context.services != nullptr ? context.services->getBendRange() : 48);

    NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none); // the press took the undo step
    for (const auto& [noteId, origin] : drag.groupOrigNotes)
    {
        const auto* note = findRollNote (context.notes, noteId);
        // A note missing from the list uses 60 for the scale snap.
        const auto noteNumber = note != nullptr ? note->noteNumber : 60;
        const auto valueOf = [&] (double pressV)
        {
            // Each point shifts by the focus point's change in value from its own pressed value,
            // clamped to plus or minus the range and then scale-snapped unless Ctrl is held.
            const auto v = juce::jlimit (-range, range, pressV + dv);
            return scaleSnapOffset (context, v, noteNumber, pointer.ctrl);
        };

        const bool holdsFirst = drag.groupOrigPoints.count ({ noteId, 0 }) > 0;
        // Only a leftward move of a note whose first point is selected grows the note to the left.
        // The 0.001 margin keeps tiny moves out.
        if (holdsFirst && dBeat < -0.001)
        {
            // Example: origin start 4, length 2, dBeat -1 gives start 3 and length 3.
            const auto newStart = std::max (0.0, origin.start + dBeat);
            const auto newLength = std::max (1.0 / 64.0, origin.start + origin.length - newStart);
            edit.setStartAndLength (noteId, newStart, newLength);
            // The note is still resized, but without its list entry its points can't be re-placed.
            if (note == nullptr)
                continue;
            for (int i = 0; i < (int) note->pitchPoints.size(); ++i)
            {
                const auto found = drag.groupOrigPoints.find ({ noteId, i });
                const auto& point = note->pitchPoints[(size_t) i];
                if (found == drag.groupOrigPoints.end())
                {
                    // Unselected points keep their beat, read from the note as last refreshed,
                    // re-expressed as a fraction of the new span.
                    const auto beat = note->lengthBeats * point.t + note->startBeat;
                    edit.movePitchPointFree (noteId, i, juce::jlimit (0.0, 1.0, (beat - newStart) / newLength), point.v);
                    continue;
                }
                const auto [pressT, pressV] = found->second;
                // Selected points move by dBeat from their pressed beat and are re-expressed in
                // the new span. The first point stays pinned at 0.
                const auto t = i == 0 ? 0.0 : juce::jlimit (0.0, 1.0, (origin.length * pressT + origin.start + dBeat - newStart) / newLength);
                edit.movePitchPointFree (noteId, i, t, valueOf (pressV));
            }
        }
        else
        {
            // Otherwise the note keeps its span, and its selected points shift by dBeat as a
            // fraction of the original length, clamped within the note. Example: length 2, dBeat
            // 0.5, pressed t 0.25 gives 0.5.
            for (const auto& [ref, pressed] : drag.groupOrigPoints)
                if (ref.noteId == noteId)
                    edit.movePitchPointFree (noteId, ref.index,
                                             juce::jlimit (0.0, 1.0, pressed.t + dBeat / origin.length),
                                             valueOf (pressed.v));
        }
    }
}

void dragGroup (RollEditContext& context, const RollPointer& pointer, const NoteData& focus, Target target)
{
    moveGroup (context, pointer, focus, target);
    refreshNotes (context);
}
} // namespace

void PointDragGesture::arm (RollEditContext& context, const RollPointer& pointer, int noteId, int index,
                            bool clearSelectedPoints)
{
    auto& model = context.model;
    const auto* note = findRollNote (context.notes, noteId);
    // The focus note is the one whose point the drag follows.
    model.selection.focusNoteId = noteId;
    if (clearSelectedPoints)
        model.selection.selectedPoints.clear();
    // One undo step covers the whole drag, because every edit during it uses UndoStep::none.
    context.store.pushUndo();
    model.overlays.pointDragging = true;
    model.overlays.dragPointIndex = index;

    auto& drag = model.drags.pointDrag;
    drag.pressPos = pointer.position;
    drag.groupOrigNotes.clear();
    drag.groupOrigPoints.clear();
    // Left at zero when the index is out of range for the note.
    drag.pressPoint = {};
    if (note != nullptr && index >= 0 && index < (int) note->pitchPoints.size())
    {
        const auto& point = note->pitchPoints[(size_t) index];
        drag.pressPoint = { point.t, point.v };
        startPreviewOfNote (context, *note, point.v, point.t);
        model.overlays.previewPitch = (int) std::round (point.v) + note->noteNumber;
    }

    // Each selected point's note is recorded with its start and length at press, and the point
    // with its t and v. Every move is then computed from press values, so moves never accumulate.
    for (const auto& ref : model.selection.selectedPoints)
    {
        const auto* owner = findRollNote (context.notes, ref.noteId);
        if (owner == nullptr)
            continue;
        drag.groupOrigNotes[ref.noteId] = { owner->startBeat, owner->lengthBeats };
        if (ref.index >= 0 && ref.index < (int) owner->pitchPoints.size())
            drag.groupOrigPoints[ref] = { owner->pitchPoints[(size_t) ref.index].t, owner->pitchPoints[(size_t) ref.index].v };
    }
}

bool PointDragGesture::isArmed (const RollModel& model) const
{
    return model.overlays.pointDragging;
}

void PointDragGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    const auto focusId = model.selection.focusNoteId;
    const auto index = model.overlays.dragPointIndex;
    const auto* found = findRollNote (context.notes, focusId);
    if (found == nullptr || index < 0)
        return;
    const auto note = *found; // the edits below refresh the list it lives in
    const auto target = targetOf (context, pointer, note);
    // A note of no length gives no place on it; nothing non-finite reaches the store.
    if (! std::isfinite (target.t) || ! std::isfinite (target.v))
        return;

    // A group drag needs the Point tool, more than one selected point, and an index still within
    // the focus note.
    const bool group = model.tools.currentTool == pointTool && model.selection.selectedPoints.size() > 1
                       && index < (int) note.pitchPoints.size();
    if (group)
        dragGroup (context, pointer, note, target);
    else
        dragOne (context, note, index, target);

    sendPreviewWheel (context, target.v);
    sendPreviewNoteExpression (context, focusId, target.t);
    // The preview pitch follows only while a preview note sounds.
    if (model.overlays.previewNote >= 0)
        model.overlays.previewPitch = (int) std::round (target.v) + note.noteNumber;
    autoScrollKeepingPress (context, pointer, model.drags.pointDrag.pressPos, false);

    // With the LFO dialog open, its anchor follows the dragged point, using the index after any
    // drops. Otherwise the note's LFOs are rebuilt on each move.
    if (isLfoDialogOn (context, focusId))
        matchLfoAnchorToPoint (context, focusId, model.overlays.dragPointIndex);
    else
        rebuildPitchLfoPoints (context, focusId);
}

void PointDragGesture::release (RollEditContext& context, const RollPointer&) const
{
    // A final rebuild at release, only when a point was being dragged.
    if (context.model.selection.focusNoteId >= 0 && context.model.overlays.dragPointIndex >= 0)
        rebuildPitchLfoPoints (context, context.model.selection.focusNoteId);
}

void PointDragGesture::disarm (RollModel& model) const
{
    model.overlays.pointDragging = false;
    model.overlays.dragPointIndex = -1;
    // Resetting the whole drag record clears the recorded group, so the next arm starts empty.
    model.drags.pointDrag = {};
}
