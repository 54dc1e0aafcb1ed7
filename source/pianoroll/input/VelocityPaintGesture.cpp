/*
 * Paints velocity stems in the expanded lane: the press resets the stroke's flags and paints the
 * hit note, each drag paints the stem under x, and disarm clears the stroke state. Each change
 * goes through `paintVelocity`, which shares `velocityUndoPushed` with `laneEditing::openEdit`.
 */
#include "pianoroll/input/VelocityPaintGesture.h"

#include "pianoroll/input/LaneEditing.h"

namespace
{
// Sets the note's value of the current sub-tab to the pointer's height. A
// stem already there is left alone, so that a stroke that changes nothing
// leaves no undo step.
void paintVelocity (RollEditContext& context, const LaneGeometry& lane, int id, float y)
{
    auto& state = context.model.lane;
    // Sub-tab 1 edits the release velocity; every other sub-tab edits the note-on velocity.
    const auto release = state.velocitySubTab == 1;
    const auto velocity = LaneGeometry::velocityFromY (y, lane.getContentBounds());
    // The touched note is recorded even when its value stays the same.
    state.drags.lastVelocityNoteId = id;

    const auto* current = context.store.findNote (id);
    if (current == nullptr || (release ? current->releaseVelocity : current->velocity) == velocity)
        return;

    // The flag is reset at each press and handed to the edit, so every change in one stroke shares
    // a single undo step.
    auto edit = laneEditing::openEdit (context, state.drags.velocityUndoPushed);
    if (release)
        edit.setReleaseVelocity (id, velocity);
    else
        edit.setVelocity (id, velocity);
}
} // namespace

RollPress VelocityPaintGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& state = context.model.lane;
    const auto lane = laneEditing::geometryOf (context);
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;
    // The press is passed on when the lane is collapsed, when a curve tab is shown, or when it
    // lands in the lane's header strip.
    if (! state.expanded || state.isCurveTab() || y < lane.getTop() + LaneGeometry::headerHeight)
        return RollPress::passedOn;

    // Both flags are set before the hit test, so a press between stems still arms the gesture for
    // the drag.
    state.drags.velocityUndoPushed = false;
    state.drags.velocityPainting = true;

    const auto hits = laneEditing::hitTestsOf (context, lane);
    // A stem at x wins; otherwise the head under (x, y) is tried.
    auto id = hits.velocityStemAt (x);
    if (id < 0)
        id = hits.velocityHandleAt (x, y);
    if (id >= 0)
        paintVelocity (context, lane, id, y);
    // The press is taken even when no note was hit, so other gestures never see it.
    return RollPress::takenAndRepaint;
}

void VelocityPaintGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    const auto lane = laneEditing::geometryOf (context);
    // Dragging tests only stems at x and never heads, so crossing a stem at any height paints it.
    const auto id = laneEditing::hitTestsOf (context, lane).velocityStemAt (pointer.position.x);
    if (id >= 0)
        paintVelocity (context, lane, id, pointer.position.y);
}

void VelocityPaintGesture::disarm (RollModel& model) const
{
    // All three fields are cleared so the next stroke starts with no remembered note and no undo
    // step taken.
    model.lane.drags.velocityPainting = false;
    model.lane.drags.lastVelocityNoteId = -1;
    model.lane.drags.velocityUndoPushed = false;
}
