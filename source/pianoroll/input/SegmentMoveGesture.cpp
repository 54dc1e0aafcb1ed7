/*
 * Moves one segment of a pitch curve as a block, alongside a note move armed with the same press.
 * arm records the segment under the press and a copy of the note's whole curve in absolute beats.
 * checkTimeout, on the editor's tick, drops an edit still untouched after the hold time and hands
 * the press to the selection box. drag rebuilds the note from that copy on every event, so the
 * result depends only on the pointer's offset from the press. disarm clears the segment edit, the
 * note move and the shift-click state together.
 */
#include "pianoroll/input/SegmentMoveGesture.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/input/LfoAnchorSync.h"
#include "pianoroll/input/LfoDialogAnchors.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/RollPreview.h"

namespace
{
// The shortest note length, in beats, that drag leaves.
constexpr double shortest = 1.0 / 64.0;

std::int64_t nowOf (const RollEditContext& context)
{
    return (std::int64_t) context.nowMs();
}

// Anchors of an open LFO dialog inside the moved segment follow its offset.
bool moveLfoAnchors (RollEditContext& context, int noteId, double shift)
{
    // Returns whether an LFO dialog is open on this note; when true the caller skips
    // followPitchEdit, even if the dialog's indices are out of range or no anchor lies in the
    // segment.
    if (! isLfoDialogOn (context, noteId))
        return false;
    auto& edit = context.model.drags.segmentEdit;
    auto* dialog = context.services->lfoDialog;
    auto& base = dialog->getBasePoints();
    const auto valid = [&] (int i) { return i >= 0 && (size_t) i < base.size(); };
    if (! valid (dialog->getStartIndex()) || ! valid (dialog->getEndIndex()))
        return true;
    bool inside = false;
    for (const auto anchor : { dialog->getStartIndex(), dialog->getEndIndex() })
        if (anchor >= edit.indexA && anchor <= edit.indexB && (size_t) anchor < edit.points.size())
        {
            // Arm-time value plus the whole shift, not the current value plus it, so repeated drag
            // events don't add up.
            base[(size_t) anchor].v = edit.points[(size_t) anchor].v + shift;
            inside = true;
        }
    if (inside)
        updateLfoDialogBase (context, noteId, false);
    return true;
}
} // namespace

void SegmentMoveGesture::arm (RollEditContext& context, const RollPointer& pointer, int noteId)
{
    const auto* note = findRollNote (context.notes, noteId);
    if (note == nullptr || note->pitchPoints.size() < 2)
        return;
    const auto& points = note->pitchPoints;
    // The press's place along the note as a 0..1 fraction; the first pair of points enclosing it
    // is the segment, so a press exactly on a shared point takes the segment before it. If no pair
    // encloses it, segment 0 is used.
    const auto t = juce::jlimit (0.0, 1.0, (context.geometry.xToBeat (pointer.position.x) - note->startBeat) / note->lengthBeats);
    int first = 0;
    for (int i = 0; i + 1 < (int) points.size(); ++i)
        if (points[(size_t) i].t <= t && t <= points[(size_t) i + 1].t)
        {
            first = i;
            break;
        }

    // The note move armed with it has pushed the gesture's one undo step.
    auto& edit = context.model.drags.segmentEdit;
    // pending marks an edit that has changed nothing yet; moving keeps this gesture armed next to
    // the note move.
    edit.pending = edit.moving = true;
    edit.noteId = noteId;
    edit.indexA = first;
    edit.indexB = first + 1;
    edit.pressPos = pointer.position;
    edit.armedMs = nowOf (context);
    edit.pointA = { points[(size_t) first].t, points[(size_t) first].v };
    edit.pointB = { points[(size_t) first + 1].t, points[(size_t) first + 1].v };
    edit.note = { note->startBeat, note->lengthBeats };
    edit.points.clear();
    // Absolute beats let drag work out the note's new start and length around the points.
    for (const auto& point : points)
        edit.points.push_back ({ note->startBeat + point.t * note->lengthBeats, point.v });
    context.model.selection.selectedPoints = { { noteId, first }, { noteId, first + 1 } };
}

bool SegmentMoveGesture::checkTimeout (RollEditContext& context)
{
    auto& edit = context.model.drags.segmentEdit;
    // Only an edit still pending after 400 ms ends here; the first drag clears pending, and from
    // then on holding still changes nothing.
    if (! edit.pending || nowOf (context) - edit.armedMs < holdTimeoutMs)
        return false;
    // Nothing has changed yet: the press gives way to the selection box,
    // and its one undo step stays for whatever the note move does next.
    context.model.overlays.selectionBoxActive = true;
    // A drag after this moves the note, not the segment.
    edit.pending = edit.moving = false;
    edit.noteId = edit.indexA = edit.indexB = -1;
    return true;
}

bool SegmentMoveGesture::isArmed (const RollModel& model) const
{
    return model.drags.noteMove.active && model.drags.segmentEdit.moving;
}

void SegmentMoveGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& edit = context.model.drags.segmentEdit;
    // Cleared on the first drag, so checkTimeout can no longer hand this press to the selection
    // box.
    edit.pending = false;
    refreshNotes (context);
    const auto noteId = edit.noteId;
    const auto* note = findRollNote (context.notes, noteId);
    if (note == nullptr || edit.indexB >= (int) edit.points.size())
        return;
    const auto noteNumber = note->noteNumber;
    const auto& geometry = context.geometry;

    // Pitch moves by whole semitones unless Ctrl, time by grid steps unless Alt; both offsets are
    // measured from the press, not the last event.
    auto dv = geometry.pitchDeltaFromDy (pointer.position.y - edit.pressPos.y);
    if (! pointer.ctrl)
        dv = std::round (dv);
    auto dBeat = (double) (pointer.position.x - edit.pressPos.x) / geometry.getPixelsPerBeat();
    if (! pointer.alt)
        dBeat = snapBeat (context, dBeat);

    const auto& origin = edit.note;
    // The two points' new absolute beats, never before beat 0.
    const auto ba = std::max (0.0, origin.start + origin.length * edit.pointA.t + dBeat);
    const auto bb = std::max (0.0, origin.start + origin.length * edit.pointB.t + dBeat);
    // Values clamp to ± the bend range (48 with no services), and clampToBendRange is told whether
    // either value hit that limit.
    const auto range = (double) (context.services != nullptr ? context.services->getBendRange() : 48);
    auto na = juce::jlimit (-range, range, edit.pointA.v + dv);
    auto nb = juce::jlimit (-range, range, edit.pointB.v + dv);
    clampToBendRange (context, 0.0, na != edit.pointA.v + dv || nb != edit.pointB.v + dv);
    na = scaleSnapOffset (context, na, noteNumber, pointer.ctrl);
    nb = scaleSnapOffset (context, nb, noteNumber, pointer.ctrl);

    // The note's new span starts from the old one, an end point of the curve in the segment
    // replaces that edge, and the span widens to cover every point. A note at beat 4, 2 beats
    // long, with its last segment dragged 1 beat right: that segment's end goes to 7, so the note
    // runs 4 to 7 with length 3.
    const auto last = (int) edit.points.size() - 1;
    auto lo = origin.start;
    auto hi = origin.start + origin.length;
    if (edit.indexA == 0)
        lo = ba;
    if (edit.indexB == last)
        hi = bb;
    lo = std::min ({ lo, ba, bb });
    hi = std::max ({ hi, ba, bb });
    for (int j = 0; j <= last; ++j)
        if (j != edit.indexA && j != edit.indexB)
            lo = std::min (lo, edit.points[(size_t) j].t), hi = std::max (hi, edit.points[(size_t) j].t);
    lo = std::max (0.0, lo);
    // At least 1/64 beat, so the fractions below never divide by zero.
    const auto length = std::max (shortest, hi - lo);
    // All points at once: moved one by one, each would be held back by a
    // neighbour that has not moved yet.
    auto points = note->pitchPoints;
    // Bails if the curve's point count changed since arm, where the stored points would no longer
    // line up.
    if ((int) points.size() != (int) edit.points.size())
        return;
    for (int j = 0; j <= last; ++j)
    {
        const auto beat = j == edit.indexA ? ba : (j == edit.indexB ? bb : edit.points[(size_t) j].t);
        // Each point's beat becomes a fraction of the new span, clamped to 0..1.
        points[(size_t) j].t = juce::jlimit (0.0, 1.0, (beat - lo) / length);
        points[(size_t) j].v = j == edit.indexA ? na : (j == edit.indexB ? nb : edit.points[(size_t) j].v);
    }
    {
        // The press took the undo step.
        NoteStore::Transaction change (context.store, NoteStore::UndoStep::none);
        change.setStartAndLength (noteId, lo, length);
        change.setPitchPoints (noteId, points);
    }
    refreshNotes (context);

    // A sounding preview note follows the first point's new offset.
    if (context.model.overlays.previewNote >= 0)
    {
        sendPreviewWheel (context, na);
        context.model.overlays.previewPitch = (int) std::round (na) + noteNumber;
    }
    autoScrollKeepingPress (context, pointer, edit.pressPos);
    // The shift passed is the first point's, measured from its value at arm.
    if (! moveLfoAnchors (context, noteId, na - edit.pointA.v))
        followPitchEdit (context, noteId, false);
}

void SegmentMoveGesture::disarm (RollModel& model) const
{
    model.drags.segmentEdit = {};
    model.drags.noteMove = {};
    model.drags.shiftClick = {};
}
