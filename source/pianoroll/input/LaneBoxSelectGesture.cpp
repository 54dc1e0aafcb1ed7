/*
 * Box selection of the focus note's lane points. The press needs Ctrl, no right button and a y in
 * the curve content, and it declines a press on one of the focus note's points. It then stores
 * both box corners at the press position in the lane drag state, whose boxSelecting flag keeps the
 * gesture armed. Each drag moves only the second corner and rebuilds the selection against the
 * normalised box.
 */
#include "pianoroll/input/LaneBoxSelectGesture.h"

#include <algorithm>

#include "pianoroll/input/LaneEditing.h"

RollPress LaneBoxSelectGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto lane = laneEditing::geometryOf (context);
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;
    if (! pointer.ctrl || pointer.rightButton || ! laneEditing::isInCurveContent (context, lane, y))
        return RollPress::passedOn;

    const auto hits = laneEditing::hitTestsOf (context, lane);
    // A press on a focus-note point goes to the point gestures, even with Ctrl held.
    if (const auto* focus = hits.findNote (context.model.selection.focusNoteId))
        if (hits.lanePointAt (*focus, x, y) >= 0)
            return RollPress::passedOn;

    auto& state = context.model.lane;
    state.drags.boxSelecting = true;
    state.drags.boxX0 = state.drags.boxX1 = x;
    state.drags.boxY0 = state.drags.boxY1 = y;
    if (! pointer.shift)
    {
        state.selectedPoints.clear();
        state.selectedPointsNoteId = -1;
    }
    return RollPress::takenAndRepaint;
}

void LaneBoxSelectGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.lane;
    state.drags.boxX1 = pointer.position.x;
    state.drags.boxY1 = pointer.position.y;

    const auto focus = context.model.selection.focusNoteId;
    // With no focus note, or one the store no longer holds, only the corner moves.
    const auto* note = focus >= 0 ? context.store.findNote (focus) : nullptr;
    if (note == nullptr)
        return;

    const auto lane = laneEditing::geometryOf (context);
    // The corners are sorted, so a box dragged up or left works the same way; e.g. a press at
    // (100, 50) dragged to (60, 80) gives left 60, top 50, right 100, bottom 80.
    const auto box = juce::Rectangle<float>::leftTopRightBottom (
        std::min (state.drags.boxX0, state.drags.boxX1), std::min (state.drags.boxY0, state.drags.boxY1),
        std::max (state.drags.boxX0, state.drags.boxX1), std::max (state.drags.boxY0, state.drags.boxY1));
    const auto span = lane.spanOf (*note);
    const auto& points = laneOf (*note, state.curveLane());

    // The selection is replaced rather than added to, so points the box leaves drop out again; a
    // selection kept by a Shift press lasts only until the first drag.
    state.selectedPoints.clear();
    state.selectedPointsNoteId = focus;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto at = lane.pointPosition (span, points[i]);
        if (box.getX() <= at.x && at.x <= box.getRight() && box.getY() <= at.y && at.y <= box.getBottom())
            state.selectedPoints.insert ((int) i);
    }
}
