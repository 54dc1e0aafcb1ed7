/*
 * Lets the Point tool edit bezier handles on the camera path. takePress finds what the press hit
 * and records the grab in model.viewDrags.cameraHandle. drag turns the pointer's offset from the
 * point into handle lengths, hx in beats and hy in rows with up positive, and disarm resets the
 * record. A pending grab on a bare point does nothing until the pointer leaves a circle around the
 * press, so a plain click makes no handles.
 */
#include "pianoroll/input/CameraHandleGesture.h"

#include <cmath>

#include "pianoroll/RollTypes.h"

namespace
{
// Press radius in pixels around a point or a handle end.
constexpr float reach = 10.0f;
// Radius in pixels that a pending pull must leave before handles appear.
constexpr float pullDistance = 8.0f;

juce::Point<float> pointPosition (const RollEditContext& c, const PitchPoint& p)
{
    const auto centreY = c.geometry.getNoteAreaBounds (c.model.lane.getLaneTotalHeight()).getCentreY();
    // v counts rows above the note area's vertical centre: v = 2 with 12 px rows sits 24 px above
    // it.
    return { c.geometry.beatToX (p.t), centreY - (float) p.v * c.geometry.getRowHeight() };
}

juce::Point<float> handleEnd (const RollEditContext& c, juce::Point<float> at, double hx, double hy)
{
    // Handle ends lie hx beats right and hy rows up from their point; hx 0.5 at 100 px per beat is
    // 50 px right.
    return { at.x + (float) hx * c.geometry.getPixelsPerBeat(), at.y - (float) hy * c.geometry.getRowHeight() };
}

void arm (RollModel& model, int index, bool outHandle, bool pending, juce::Point<float> press)
{
    model.viewDrags.cameraHandle = { true, index, outHandle, press, pending };
}
} // namespace

RollPress CameraHandleGesture::takePress (RollEditContext& context, const RollPointer& pointer)
{
    auto& path = context.model.overlays.cameraPath;
    if (context.model.tools.currentTool != pointTool || ! pointer.leftButton || path.empty())
        return RollPress::passedOn;
    const auto press = pointer.position;
    // Points are tested in path order, and for each point its handle ends before the point itself,
    // so a handle end lying over its point grabs the handle.
    for (size_t i = 0; i < path.size(); ++i)
    {
        auto& p = path[i];
        const auto at = pointPosition (context, p);
        // A handle with both components zero counts as absent and can't be grabbed.
        const bool hasIn = p.hix != 0.0 || p.hiy != 0.0;
        const bool hasOut = p.hox != 0.0 || p.hoy != 0.0;
        if (hasIn && handleEnd (context, at, p.hix, p.hiy).getDistanceFrom (press) < reach)
        {
            // Grabbing one handle breaks the pair, so the other handle stays where it is.
            p.broken = true;
            arm (context.model, (int) i, false, false, press);
            return RollPress::takenAndRepaint;
        }
        if (hasOut && handleEnd (context, at, p.hox, p.hoy).getDistanceFrom (press) < reach)
        {
            p.broken = true;
            arm (context.model, (int) i, true, false, press);
            return RollPress::takenAndRepaint;
        }
        if (at.getDistanceFrom (press) < reach)
        {
            // A press on a point with handles clears both and rejoins the pair; nothing is armed,
            // so no drag follows.
            if (p.hasHandles())
                p.hix = p.hiy = p.hox = p.hoy = 0.0, p.broken = false;
            else
                arm (context.model, (int) i, false, true, press);
            return RollPress::takenAndRepaint;
        }
    }
    return RollPress::passedOn;
}

bool CameraHandleGesture::isArmed (const RollModel& model) const
{
    const auto& drag = model.viewDrags.cameraHandle;
    // A stored index that no longer falls inside the path leaves the gesture unarmed.
    return drag.active && drag.pointIndex >= 0 && drag.pointIndex < (int) model.overlays.cameraPath.size();
}

void CameraHandleGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& drag = context.model.viewDrags.cameraHandle;
    if (drag.pending && drag.pressPos.getDistanceFrom (pointer.position) < pullDistance)
        return;
    // Once past the threshold the grab stays live for the rest of the gesture.
    drag.pending = false;

    auto& p = context.model.overlays.cameraPath[(size_t) drag.pointIndex];
    const auto at = pointPosition (context, p);
    auto dx = pointer.position.x - at.x;
    auto dy = pointer.position.y - at.y;
    if (pointer.shift)
    {
        // Shift zeroes the smaller component, so the handle keeps to a horizontal or vertical
        // line.
        if (std::abs (dx) > std::abs (dy))
            dy = 0.0f;
        else
            dx = 0.0f;
    }
    const auto hx = (double) (dx / context.geometry.getPixelsPerBeat());
    // Screen y grows downward, so the row offset is negated: 24 px above the point with 12 px rows
    // gives hy = 2.
    const auto hy = (double) (-dy / context.geometry.getRowHeight());
    if (! p.broken)
    {
        // An unbroken pair mirrors: the in handle follows the pointer and the out handle points
        // the opposite way.
        p.hix = hx, p.hiy = hy;
        p.hox = -hx, p.hoy = -hy;
    }
    else if (drag.outHandle)
        p.hox = hx, p.hoy = hy;
    else
        p.hix = hx, p.hiy = hy;
}

void CameraHandleGesture::disarm (RollModel& model) const
{
    model.viewDrags.cameraHandle = {};
}
