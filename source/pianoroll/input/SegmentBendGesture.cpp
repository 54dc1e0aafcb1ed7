/*
 * Curves or straightens one pitch segment, the span between point index and index + 1 of a note's
 * pitch points. bendOrStraighten is the press side; this class's own press passes everything on,
 * so it is driven from outside with a double-press memory of the caller's. It either zeroes the
 * segment's handles in one undo step, or breaks the handles at both ends and arms the bend in the
 * model. drag then rebuilds the two inner handles from the pointer on each move, and disarm clears
 * the armed state.
 */
#include "pianoroll/input/SegmentBendGesture.h"

#include "engine/NoteStore.h"
#include "pianoroll/input/LfoAnchorSync.h"
#include "pianoroll/input/PitchLfoRebuild.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/model/NoteGeometry.h"

void SegmentBendGesture::bendOrStraighten (RollEditContext& context, const RollPointer& pointer, PointRef segment,
                                           RollDrags::DoublePress& memory, bool mayStraighten)
{
    const auto now = (std::int64_t) context.nowMs();
    // A repeat needs a recorded press (ms not 0), under 400 ms ago and under 20 px away.
    const bool repeated = memory.ms != 0 && now - memory.ms < doublePressMs
                          && pointer.position.getDistanceFrom (memory.pos) < doublePressDistance;
    memory.ms = now;
    memory.pos = pointer.position;

    if (mayStraighten && repeated)
    {
        {
            NoteStore::Transaction edit (context.store);
            // Both handles are zeroed in a single transaction, so the straightening is one undo
            // step.
            edit.setPointHandle (segment.noteId, segment.index, false, 0.0, 0.0);
            edit.setPointHandle (segment.noteId, segment.index + 1, true, 0.0, 0.0);
        }
        refreshNotes (context);
        rebuildPitchLfoPoints (context, segment.noteId);
        // A third press starts a new pair.
        memory.ms = 0;
        return;
    }

    context.model.drags.segmentBend = { true, segment.noteId, segment.index, pointer.position };
    {
        NoteStore::Transaction edit (context.store);
        // Breaking the handles at both ends happens in the press's own transaction, which is the
        // undo step the drags then write into.
        edit.setHandlesBroken (segment.noteId, segment.index, true);
        edit.setHandlesBroken (segment.noteId, segment.index + 1, true);
    }
    refreshNotes (context);
}

bool SegmentBendGesture::isArmed (const RollModel& model) const
{
    return model.drags.segmentBend.active;
}

void SegmentBendGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& bend = context.model.drags.segmentBend;
    const auto* note = findRollNote (context.notes, bend.noteId);
    // Bails if the note is gone or the segment lost its second point, and on a segment under 0.001
    // of the note long, where u would divide by almost zero.
    if (note == nullptr || bend.index < 0 || bend.index + 1 >= (int) note->pitchPoints.size())
        return;
    const auto p = note->pitchPoints[(size_t) bend.index];
    const auto q = note->pitchPoints[(size_t) bend.index + 1];
    const auto dt = q.t - p.t;
    if (dt < 0.001)
        return;

    const NoteGeometry shape (*note, context.geometry);
    // u is the pointer's place along the segment as a fraction, kept to 0.05..0.95: with the
    // segment from t 0.2 to 0.6 and the pointer at t 0.4, u is 0.5. w is the pointer's pitch
    // offset from the note's row.
    const auto u = juce::jlimit (0.05, 0.95, ((context.geometry.xToBeat (pointer.position.x) - note->startBeat) / note->lengthBeats - p.t) / dt);
    const auto w = context.geometry.pitchDeltaFromDy (pointer.position.y - shape.rowCentre());
    const auto noteId = bend.noteId;
    {
        // The press took the undo step.
        NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
        // The first point's out-handle reaches u·dt forward, the second's in-handle (1 − u)·dt
        // back, both to pitch w, so the two control points meet under the pointer; with u 0.5 and
        // dt 0.4 each spans 0.2.
        edit.setPointHandles (noteId, bend.index, p.hix, p.hiy, u * dt, w - p.v);
        edit.setPointHandles (noteId, bend.index + 1, -(1.0 - u) * dt, w - q.v, q.hox, q.hoy);
    }
    refreshNotes (context);
    autoScrollKeepingPress (context, pointer, bend.pressPos);
    followPitchEdit (context, noteId, true);
}

void SegmentBendGesture::disarm (RollModel& model) const
{
    model.drags.segmentBend = {};
}
