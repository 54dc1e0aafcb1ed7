/*
 * Turns a right press in the focus note's curve content into a lane menu request stored in the
 * model's menus, naming the kind, note, shown lane, an index and the press position. The order of
 * checks picks the kind: a point under the pointer first, then, inside the note's span, an LFO
 * item whose time range holds the press, then a segment between two points. Anywhere else the
 * press is still taken and only clears the lane point selection.
 */
#include "pianoroll/input/LaneMenuPress.h"

#include "pianoroll/input/LaneEditing.h"

namespace
{
using Kind = LaneMenuRequest::Kind;

void request (RollEditContext& context, Kind kind, int noteId, int index, const RollPointer& pointer)
{
    // The request records the lane shown at the press together with the pointer position.
    context.model.menus.laneMenu = { kind, noteId, context.model.lane.curveLane(), index, pointer.position.x,
                                     pointer.position.y };
}

// The first of the note's LFO items on the shown lane whose span holds t.
int lfoItemAt (const NoteData& note, Lane lane, double t)
{
    // The bounds are inclusive, so on a shared boundary the earlier item wins.
    for (size_t i = 0; i < note.exprLfos.size(); ++i)
        if (const auto& item = note.exprLfos[i]; item.lane == lane && item.t0 <= t && t <= item.t1)
            return (int) i;
    return -1;
}

// The first pair of lane points whose times hold t; -1 when none does.
int segmentAt (const std::vector<PitchPoint>& points, double t)
{
    // The test i + 1 < size keeps an empty vector from wrapping around; with fewer than two points
    // there is no segment.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].t <= t && t <= points[i + 1].t)
            return (int) i;
    return -1;
}

RollPress pressOnPoint (RollEditContext& context, const NoteData& note, int k, const RollPointer& pointer)
{
    auto& state = context.model.lane;
    // A right press on a point already selected keeps the whole selection; on any other point the
    // selection becomes that point alone, on this note.
    if (state.selectedPointsNoteId != note.id || state.selectedPoints.count (k) == 0)
    {
        state.selectedPoints = { k };
        state.selectedPointsNoteId = note.id;
    }
    request (context, Kind::points, note.id, k, pointer);
    return RollPress::takenAndRepaint;
}

RollPress pressBetweenPoints (RollEditContext& context, const LaneGeometry& lane, const NoteData& note,
                              const RollPointer& pointer)
{
    const auto x = pointer.position.x;
    const auto span = lane.spanOf (note);
    // The note must be wider than one pixel and hold the press in its span before an item or
    // segment is looked for.
    if (span.width > 1.0f && span.x0 <= x && x <= span.x1())
    {
        const auto shown = context.model.lane.curveLane();
        const auto t = laneEditing::timeInNote (lane, note, x);
        if (const auto item = lfoItemAt (note, shown, t); item >= 0)
        {
            request (context, Kind::lfoItem, note.id, item, pointer);
            // No repaint is asked, as the lane selection is untouched.
            return RollPress::taken;
        }
        if (const auto q = segmentAt (laneOf (note, shown), t); q >= 0)
        {
            request (context, Kind::segment, note.id, q, pointer);
            return RollPress::taken;
        }
    }
    auto& state = context.model.lane;
    // A repaint is asked only when there was a selection to clear.
    if (state.selectedPoints.empty())
        return RollPress::taken;
    state.selectedPoints.clear();
    state.selectedPointsNoteId = -1;
    return RollPress::takenAndRepaint;
}
} // namespace

RollPress LaneMenuPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto lane = laneEditing::geometryOf (context);
    // Right button only; a press with the middle button held as well is passed on.
    if (! pointer.rightButton || pointer.middleButton || ! laneEditing::isInCurveContent (context, lane, pointer.position.y))
        return RollPress::passedOn;
    const auto hits = laneEditing::hitTestsOf (context, lane);
    const auto* note = hits.findNote (context.model.selection.focusNoteId);
    if (note == nullptr)
        return RollPress::passedOn;

    const auto k = hits.lanePointAt (*note, pointer.position.x, pointer.position.y);
    if (k < 0)
        return pressBetweenPoints (context, lane, *note, pointer);
    // Alt on a point edits its handles, whatever the button.
    if (pointer.alt)
        return RollPress::passedOn;
    return pressOnPoint (context, *note, k, pointer);
}
