/*
 * Adds and drags the focus note's lane points. The press either arms a drag of the point under the
 * pointer or, inside the note's span, adds a point there and arms a drag of it at once. Each drag
 * then moves one point with snapping and re-sorting, or shifts every selected point by the
 * pointer's offset from the press. Each edit reads the note from the store and writes its whole
 * lane back, one gesture's edits sharing an undo step through pointUndoPushed. Release rebuilds
 * the note's LFOs and disarm clears the drag state.
 */
#include "pianoroll/input/LanePointGesture.h"

#include <algorithm>

#include "pianoroll/input/LaneEditing.h"

namespace
{
// An added point is found again after sorting within this much; a dragged
// one within a tenth of it.
constexpr double addedPointTolerance = 0.001;
constexpr double draggedPointTolerance = 0.0001;

// New notes start from the value last dragged on each lane.
void remember (ExpressionDefaults& defaults, Lane lane, double v) noexcept
{
    // Only single-point drags record this value; added points and group moves leave it as it was.
    defaults.lastEditedExpression[(size_t) indexOf (lane)] = v;
}

RollPress addPoint (RollEditContext& context, const LaneGeometry& lane, const NoteData& note, const RollPointer& pointer)
{
    auto& state = context.model.lane;
    const auto content = lane.getContentBounds();
    auto t = laneEditing::timeInNote (lane, note, pointer.position.x);
    auto v = LaneGeometry::laneValueFromY (pointer.position.y, content);
    // Alt turns snapping off for the added point.
    if (state.snap && ! pointer.alt)
    {
        t = laneEditing::snapTimeInNote (context, note, t, false);
        v = laneEditing::snapLaneValue (v, content.getHeight());
    }

    // The note as the store holds it now: a note gone since the last paint gets nothing.
    const auto storeLane = state.curveLane();
    const auto* current = context.store.findNote (note.id);
    if (current == nullptr)
        return RollPress::takenAndRepaint;
    auto points = laneOf (*current, storeLane);
    // Appended and then sorted, so the new point's index is found again by time and value rather
    // than assumed.
    points.push_back ({ t, v });
    sortByTime (points);

    // Reset here so the added point pushes a new undo step and the drag that follows joins it.
    state.drags.pointUndoPushed = false;
    laneEditing::openEdit (context, state.drags.pointUndoPushed).setLanePoints (storeLane, note.id, points);

    state.drags.pointDragging = true;
    state.drags.dragNoteId = note.id;
    // If an earlier point has the same time and value within 0.001 it is picked instead; with no
    // match index 0 is used.
    state.drags.dragIndex = laneEditing::indexOfPoint (points, t, v, addedPointTolerance);
    return RollPress::takenAndRepaint;
}

void armPointDrag (RollModel& model, const NoteData& note, int index)
{
    auto& state = model.lane;
    const auto& points = laneOf (note, state.curveLane());
    // A group move needs the pressed point in a selection of two or more on this note; otherwise
    // only the pressed point moves and the selection is left as it is.
    const auto inSelection = state.selectedPointsNoteId == note.id && state.selectedPoints.count (index) > 0
                          && state.selectedPoints.size() > 1;
    state.drags.groupMoving = inSelection;
    state.drags.pointDragging = ! inSelection;
    state.drags.dragNoteId = note.id;
    state.drags.dragIndex = index;
    state.drags.pointUndoPushed = false;
    if (inSelection)
    {
        // The positions at the press are kept so that each drag offsets from them, not from the
        // last drag, and a point clamped at an edge comes back when the pointer does.
        state.drags.groupOrigins = points;
        state.drags.pressT = points[(size_t) index].t;
        state.drags.pressV = points[(size_t) index].v;
    }
}

void moveGroup (RollEditContext& context, std::vector<PitchPoint> points, double t, double v)
{
    auto& state = context.model.lane;
    const auto& origins = state.drags.groupOrigins;
    // E.g. a pressed point at t 0.4 with the pointer now at t 0.5 gives dt 0.1; a selected point
    // that started at 0.95 clamps to 1.0 and returns to 0.95 if the pointer goes back.
    const auto dt = t - state.drags.pressT;
    const auto dv = v - state.drags.pressV;
    // Group moves skip snapping and re-sorting, so the moved points keep their indices.
    for (const auto i : state.selectedPoints)
    {
        if (! isValidIndex (points, i) || ! isValidIndex (origins, i))
            continue;
        points[(size_t) i].t = std::clamp (origins[(size_t) i].t + dt, 0.0, 1.0);
        points[(size_t) i].v = std::clamp (origins[(size_t) i].v + dv, 0.0, 1.0);
    }
    laneEditing::openEdit (context, state.drags.pointUndoPushed)
        .setLanePoints (state.curveLane(), state.drags.dragNoteId, points);
}

void moveOne (RollEditContext& context, const NoteData& note, std::vector<PitchPoint> points, double t, double v,
              bool free)
{
    auto& state = context.model.lane;
    if (state.snap && ! free)
    {
        t = laneEditing::snapTimeInNote (context, note, t, false);
        v = laneEditing::snapLaneValue (v, laneEditing::geometryOf (context).getContentBounds().getHeight());
    }
    // The index may no longer fit if the store's lane changed since the press; then nothing is
    // written.
    if (! isValidIndex (points, state.drags.dragIndex))
        return;

    auto& p = points[(size_t) state.drags.dragIndex];
    p.t = t;
    p.v = v;
    // Re-sorting lets the point pass its neighbours and dragIndex follows it; e.g. in points at t
    // 0.2, 0.3 and 0.5, index 1 dragged to t 0.6 becomes index 2.
    sortByTime (points);
    state.drags.dragIndex = laneEditing::indexOfPoint (points, t, v, draggedPointTolerance);
    laneEditing::openEdit (context, state.drags.pointUndoPushed)
        .setLanePoints (state.curveLane(), state.drags.dragNoteId, points);
    // The remembered value is the snapped one when snapping applied.
    remember (context.model.expressionDefaults, state.curveLane(), v);
}
} // namespace

RollPress LanePointGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto lane = laneEditing::geometryOf (context);
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;
    // Only a left press is handled here; right and middle presses go to the menu and handle
    // gestures.
    if (pointer.rightButton || pointer.middleButton || ! laneEditing::isInCurveContent (context, lane, y))
        return RollPress::passedOn;
    const auto hits = laneEditing::hitTestsOf (context, lane);
    const auto* note = hits.findNote (context.model.selection.focusNoteId);
    if (note == nullptr)
        return RollPress::passedOn;

    // An existing point is tested first, so a press within its 10 px reach never adds a point.
    if (const auto index = hits.lanePointAt (*note, x, y); index >= 0)
    {
        armPointDrag (context.model, *note, index);
        return RollPress::takenAndRepaint;
    }

    const auto span = lane.spanOf (*note);
    // Outside the note's span, or on a note one pixel wide or less, the press is passed on.
    if (! (span.width > 1.0f && span.x0 <= x && x <= span.x1()))
        return RollPress::passedOn;
    return addPoint (context, lane, *note, pointer);
}

bool LanePointGesture::isArmed (const RollModel& model) const
{
    const auto& drags = model.lane.drags;
    return drags.dragNoteId >= 0 && (drags.groupMoving || (drags.pointDragging && drags.dragIndex >= 0));
}

void LanePointGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.lane;
    const auto noteId = state.drags.dragNoteId;
    if (const auto* note = context.store.findNote (noteId))
    {
        // Works from a copy of the note as the store holds it at this drag.
        const auto copy = *note;
        const auto lane = laneEditing::geometryOf (context);
        const auto content = lane.getContentBounds();
        // y is clamped to the content, so v always comes from a y inside it.
        const auto y = std::clamp (pointer.position.y, content.getY(), content.getBottom());
        const auto v = LaneGeometry::laneValueFromY (y, content);
        const auto span = lane.spanOf (copy);
        // A note one pixel wide or less pins t at 0.
        const auto t = span.width > 1.0f ? laneEditing::timeInNote (lane, copy, pointer.position.x) : 0.0;
        const auto& points = laneOf (copy, state.curveLane());

        if (state.drags.groupMoving)
        {
            // An empty set of origins means there are no press positions to offset, so nothing
            // moves.
            if (! state.drags.groupOrigins.empty())
                moveGroup (context, points, t, v);
        }
        else
        {
            moveOne (context, copy, points, t, v, pointer.alt);
        }
    }
    // Runs even when the note is gone from the store, throttled like every drag.
    laneEditing::refreshLfosWhileDragging (context, noteId);
}

void LanePointGesture::release (RollEditContext& context, const RollPointer&) const
{
    // An unthrottled rebuild after the last drag, which the throttle may have skipped.
    laneEditing::refreshLfos (context, context.model.lane.drags.dragNoteId);
}

void LanePointGesture::disarm (RollModel& model) const
{
    auto& drags = model.lane.drags;
    drags.pointDragging = false;
    drags.groupMoving = false;
    drags.dragNoteId = -1;
    drags.dragIndex = -1;
    // The origins are dropped so the next group move starts from its own press.
    drags.groupOrigins.clear();
    drags.pointUndoPushed = false;
}
