/*
 * Edits the Bezier handles of the focus note's lane points. The press picks one of four cases from
 * the hit tests and modifiers: it either straightens a point at once or arms a drag through the
 * lane drag state. Each drag turns the pointer offset from the point into handle values and writes
 * them to the point, and to the other selected points when it belongs to a selection of several.
 * LFOs are rebuilt at a throttled rate, release does a last rebuild and disarm clears the state.
 * All edits of one drag share one undo step through pointUndoPushed.
 */
#include "pianoroll/input/LaneHandleGesture.h"

#include <cmath>

#include "pianoroll/input/LaneEditing.h"

namespace
{
// Starts a handle drag. Resetting pointUndoPushed makes the first edit of the drag push a fresh
// undo step, and `pending` puts off the choice of side until the pointer has moved.
void arm (RollModel& model, int noteId, int index, bool inHandle, bool pending, juce::Point<float> press)
{
    auto& drags = model.lane.drags;
    drags.handleDragging = true;
    drags.handleNoteId = noteId;
    drags.handleIndex = index;
    drags.inHandle = inHandle;
    drags.handlePending = pending;
    drags.handlePressX = press.x;
    drags.handlePressY = press.y;
    drags.pointUndoPushed = false;
}

void straighten (RollEditContext& context, const NoteData& note, int index)
{
    // Works on a copy of the store's lane and writes it back whole.
    const auto lane = context.model.lane.curveLane();
    auto points = laneOf (note, lane);
    auto& p = points[(size_t) index];
    p.hix = p.hiy = p.hox = p.hoy = 0.0;
    p.broken = false;
    // A local flag, so each straightening is an undo step of its own.
    bool undoPushed = false;
    laneEditing::openEdit (context, undoPushed).setLanePoints (lane, note.id, points);
}

// The dragged side gets (hx, hy); an unbroken point mirrors it on the other.
void shapeHandles (PitchPoint& p, bool inHandle, double hx, double hy) noexcept
{
    // A broken point takes the value only on the dragged side and leaves the other side as it was.
    if (p.broken)
    {
        (inHandle ? p.hix : p.hox) = hx;
        (inHandle ? p.hiy : p.hoy) = hy;
        return;
    }
    // The dragged side always equals the offset and the other side its negation; e.g. the
    // out-handle at (0.2, 0.1) gives hox 0.2, hoy 0.1, hix -0.2, hiy -0.1.
    const auto sign = inHandle ? 1.0 : -1.0;
    p.hix = sign * hx;
    p.hiy = sign * hy;
    p.hox = -sign * hx;
    p.hoy = -sign * hy;
}

// Rounds the handle's angle to the nearest multiple of 45 degrees and keeps its length; e.g. (1,
// 0.9) lies near 42 degrees, becomes 45, and with length about 1.345 ends near (0.951, 0.951).
void snapToEighths (double& hx, double& hy) noexcept
{
    const auto quarterPi = juce::MathConstants<double>::pi / 4.0;
    const auto angle = std::round (std::atan2 (hy, hx) / quarterPi) * quarterPi;
    const auto length = std::hypot (hx, hy);
    hx = std::cos (angle) * length;
    hy = std::sin (angle) * length;
}
} // namespace

RollPress LaneHandleGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto lane = laneEditing::geometryOf (context);
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;
    if (! laneEditing::isInCurveContent (context, lane, y))
        return RollPress::passedOn;
    const auto hits = laneEditing::hitTestsOf (context, lane);
    const auto* note = hits.findNote (context.model.selection.focusNoteId);
    if (note == nullptr)
        return RollPress::passedOn;

    bool inHandle = false;
    // Handle ends are tested before points, so a handle end lying over a point wins, whatever the
    // button.
    if (const auto index = hits.laneHandleAt (*note, x, y, inHandle); index >= 0)
    {
        arm (context.model, note->id, index, inHandle, false, pointer.position);
        return RollPress::takenAndRepaint;
    }

    const auto index = hits.lanePointAt (*note, x, y);
    if (index < 0)
        return RollPress::passedOn;
    const auto hasHandles = laneOf (*note, context.model.lane.curveLane())[(size_t) index].hasHandles();

    // Alt on a point with handles straightens it without arming a drag.
    if (pointer.alt && hasHandles)
    {
        straighten (context, *note, index);
        return RollPress::takenAndRepaint;
    }
    // On a point without handles the drag is pending, so nothing changes until the pointer has
    // moved pullDistance away.
    if ((pointer.alt || pointer.middleButton) && ! hasHandles)
    {
        arm (context.model, note->id, index, false, true, pointer.position);
        return RollPress::takenAndRepaint;
    }
    // The middle button on a point with handles drags its out-handle at once, with no pending
    // wait.
    if (pointer.middleButton)
    {
        arm (context.model, note->id, index, false, false, pointer.position);
        return RollPress::takenAndRepaint;
    }
    // A plain left press on a point is left to the other gestures.
    return RollPress::passedOn;
}

bool LaneHandleGesture::isArmed (const RollModel& model) const
{
    const auto& drags = model.lane.drags;
    // Armed also needs a note and a point index, so a drag after disarm does nothing.
    return drags.handleDragging && drags.handleNoteId >= 0 && drags.handleIndex >= 0;
}

void LaneHandleGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.lane;
    auto& drags = state.drags;
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;

    if (drags.handlePending)
    {
        // Under 8 px from the press nothing is written. Past that, a pointer left of the press x
        // pulls the in-handle, and right of it or level pulls the out-handle. handlePending stays
        // set, so the check repeats on each drag and the side follows the pointer across the press
        // x.
        if (pointer.position.getDistanceFrom ({ drags.handlePressX, drags.handlePressY }) < pullDistance)
            return;
        drags.inHandle = drags.handlePressX > x;
    }

    {
        const auto lane = laneEditing::geometryOf (context);
        const auto storeLane = state.curveLane();
        const auto* note = context.store.findNote (drags.handleNoteId);
        // The note is looked up in the store on each drag; if it is gone or the index no longer
        // fits, the edit is skipped but the LFO refresh still runs.
        if (note != nullptr && isValidIndex (laneOf (*note, storeLane), drags.handleIndex))
        {
            const auto span = lane.spanOf (*note);
            auto points = laneOf (*note, storeLane);
            const auto at = lane.pointPosition (span, points[(size_t) drags.handleIndex]);
            // A note without width would divide by zero below.
            if (span.width > 0.0f)
            {
                // Time is a fraction of the note's width and value a fraction of the lane height,
                // with y flipped so up is positive; e.g. width 200, a pointer 50 px right of and
                // 20 px above the point, and height 100 give hx 0.25, hy 0.2.
                auto hx = (double) ((x - at.x) / span.width);
                auto hy = (double) (-(y - at.y) / (float) state.laneHeight);
                if (pointer.shift)
                    snapToEighths (hx, hy);

                shapeHandles (points[(size_t) drags.handleIndex], drags.inHandle, hx, hy);
                // The other selected points take the handle only when the dragged point is itself
                // one of two or more selected points on this note.
                if (state.selectedPointsNoteId == note->id && state.selectedPoints.count (drags.handleIndex) > 0
                    && state.selectedPoints.size() > 1)
                    for (const auto other : state.selectedPoints)
                        if (other != drags.handleIndex && isValidIndex (points, other))
                            shapeHandles (points[(size_t) other], drags.inHandle, hx, hy);

                // Every edit of the drag joins the undo step its first edit pushed.
                laneEditing::openEdit (context, drags.pointUndoPushed).setLanePoints (storeLane, drags.handleNoteId, points);
            }
        }
    }
    laneEditing::refreshLfosWhileDragging (context, drags.handleNoteId);
}

void LaneHandleGesture::release (RollEditContext& context, const RollPointer&) const
{
    // An unthrottled rebuild, so the LFOs match the last drag even when the throttle skipped it.
    laneEditing::refreshLfos (context, context.model.lane.drags.handleNoteId);
}

void LaneHandleGesture::disarm (RollModel& model) const
{
    // inHandle is left as it is, since each arm sets it again.
    auto& drags = model.lane.drags;
    drags.handleDragging = false;
    drags.handleNoteId = -1;
    drags.handleIndex = -1;
    drags.handlePending = false;
    drags.pointUndoPushed = false;
}
