/*
 * Drives the lane cursor and the lane time range from presses on the ruler strip above a curve
 * tab. press records which of the two drags started and the focus note it belongs to. drag keeps
 * updating that one drag's time, and release turns a long enough range into a set of selected
 * point indices. disarm clears both drag flags. Times are positions inside the note, snapped
 * unless Alt is held.
 */
#include "pianoroll/input/LaneTimeStripGesture.h"

#include <algorithm>

#include "pianoroll/input/LaneEditing.h"

namespace
{
// The time under the pointer in the note, on the grid unless Alt is held;
// false when the note is gone.
bool timeUnderPointer (RollEditContext& context, int noteId, const RollPointer& pointer, double& t)
{
    // The note is looked up on every call because it may have gone during the drag; callers then
    // leave the stored time unchanged.
    const auto* note = context.store.findNote (noteId);
    if (note == nullptr)
        return false;
    const auto lane = laneEditing::geometryOf (context);
    t = laneEditing::snapTimeInNote (context, *note, laneEditing::timeInNote (lane, *note, pointer.position.x),
                                     pointer.alt);
    return true;
}
} // namespace

RollPress LaneTimeStripGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.lane;
    const auto focus = context.model.selection.focusNoteId;
    const auto lane = laneEditing::geometryOf (context);
    // All four conditions must hold, otherwise a lower gesture gets the press.
    if (! state.expanded || ! state.isCurveTab() || focus < 0 || ! lane.getRulerBounds().contains (pointer.position))
        return RollPress::passedOn;

    double t = 0.0;
    if (! timeUnderPointer (context, focus, pointer, t))
        return RollPress::passedOn;

    if (pointer.rightButton)
    {
        // A right press starts a zero-width range at t; drag moves only t1, so t0 stays the
        // pressed time.
        state.range = { true, t, t, focus };
        state.drags.rangeDragging = true;
    }
    else
    {
        state.cursor = { true, t, focus };
        state.drags.cursorDragging = true;
        // A left press hides any range that was shown.
        state.range.active = false;
    }
    return RollPress::takenAndRepaint;
}

bool LaneTimeStripGesture::isArmed (const RollModel& model) const
{
    const auto& lane = model.lane;
    return (lane.drags.cursorDragging && lane.cursor.noteId >= 0) || (lane.drags.rangeDragging && lane.range.noteId >= 0);
}

void LaneTimeStripGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.lane;
    double t = 0.0;
    // press sets only one of the two flags, so when the cursor flag is off the drag belongs to the
    // range.
    if (state.drags.cursorDragging)
    {
        if (timeUnderPointer (context, state.cursor.noteId, pointer, t))
            state.cursor.position = t;
    }
    else if (timeUnderPointer (context, state.range.noteId, pointer, t))
    {
        state.range.t1 = t;
    }
}

void LaneTimeStripGesture::release (RollEditContext& context, const RollPointer&) const
{
    auto& state = context.model.lane;
    if (! state.drags.rangeDragging)
        return;

    // The range may be drawn either way: t0 = 0.6 and t1 = 0.2 give lo 0.2 and hi 0.6, and 0.4 is
    // at least minRange, so the range is kept.
    const auto lo = std::min (state.range.t0, state.range.t1);
    const auto hi = std::max (state.range.t0, state.range.t1);
    if (hi - lo < minRange)
    {
        state.range.active = false;
        return;
    }

    // The previous point selection is replaced, not extended, and is tied to the range's note; it
    // stays empty if that note has gone. Both ends of the range are inclusive.
    state.selectedPoints.clear();
    state.selectedPointsNoteId = state.range.noteId;
    if (const auto* note = context.store.findNote (state.range.noteId))
    {
        const auto& points = laneOf (*note, state.curveLane());
        for (size_t i = 0; i < points.size(); ++i)
            if (lo <= points[i].t && points[i].t <= hi)
                state.selectedPoints.insert ((int) i);
    }
}

void LaneTimeStripGesture::disarm (RollModel& model) const
{
    model.lane.drags.cursorDragging = false;
    model.lane.drags.rangeDragging = false;
}
