/*
 * Edits overlays.cameraPath, a list of PitchPoints kept in rising beat order, with
 * overlays.cameraPointIndex marking the grabbed point. The press grabs an existing point, or
 * inserts a new one at its sorted place and grabs that. Each drag moves the grabbed point,
 * re-sorts the path and finds the point again by its new beat and value. isArmed also requires the
 * Camera tool, so switching tools ends the drag.
 */
#include "pianoroll/input/CameraPathGesture.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
// Grab radius in pixels.
constexpr float grabReach = 12.0f;
// Tolerance in beats and rows for finding the moved point after the sort.
constexpr double sameSpot = 0.0001;

float centreY (const RollEditContext& c)
{
    return c.geometry.getNoteAreaBounds (c.model.lane.getLaneTotalHeight()).getCentreY();
}

// The first point in path order within reach of the press, or -1.
int pointNear (const RollEditContext& c, juce::Point<float> at)
{
    const auto& path = c.model.overlays.cameraPath;
    const auto middle = centreY (c);
    for (size_t i = 0; i < path.size(); ++i)
    {
        const auto px = c.geometry.beatToX (path[i].t);
        const auto py = middle - (float) path[i].v * c.geometry.getRowHeight();
        if (std::hypot (px - at.x, py - at.y) < grabReach)
            return (int) i;
    }
    return -1;
}

double beatAt (const RollEditContext& c, const RollPointer& pointer)
{
    // Beats left of zero clamp to 0, and the result is clamped again after snapping.
    auto beat = std::max (0.0, c.geometry.xToBeat (pointer.position.x));
    if (! pointer.alt)
        beat = snapBeat (c, beat);
    return std::max (0.0, beat);
}

double rowsAboveCentre (const RollEditContext& c, float y)
{
    // 36 px above the centre with 12 px rows gives 3.0; below the centre the value is negative.
    return (double) ((centreY (c) - y) / c.geometry.getRowHeight());
}
} // namespace

RollPress CameraPathGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (context.model.tools.currentTool != cameraTool || ! pointer.leftButton)
        return RollPress::passedOn;
    auto& overlays = context.model.overlays;
    // A grabbed point does not move on the press; only the drag moves it.
    if (const auto near = pointNear (context, pointer.position); near >= 0)
    {
        overlays.cameraPointIndex = near;
        return RollPress::takenAndRepaint;
    }

    PitchPoint point;
    point.t = beatAt (context, pointer);
    point.v = rowsAboveCentre (context, pointer.position.y);
    auto& path = overlays.cameraPath;
    // A point on an existing point's beat goes after it.
    const auto at = std::upper_bound (path.begin(), path.end(), point.t,
                                      [] (double t, const PitchPoint& p) { return t < p.t; });
    // The index comes from the iterator that insert returns, because `at` may no longer be valid
    // after the insert.
    overlays.cameraPointIndex = (int) std::distance (path.begin(), path.insert (at, point));
    return RollPress::takenAndRepaint;
}

bool CameraPathGesture::isArmed (const RollModel& model) const
{
    const auto index = model.overlays.cameraPointIndex;
    return model.tools.currentTool == cameraTool && index >= 0 && index < (int) model.overlays.cameraPath.size();
}

void CameraPathGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& overlays = context.model.overlays;
    auto& path = overlays.cameraPath;
    const auto t = beatAt (context, pointer);
    const auto v = rowsAboveCentre (context, pointer.position.y);
    auto& point = path[(size_t) overlays.cameraPointIndex];
    point.t = t;
    point.v = v;
    // stable_sort keeps points on equal beats in their previous order.
    std::stable_sort (path.begin(), path.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    // Returns the first point within 0.0001 of the new beat and value, which is the moved point
    // unless another point sits on that spot before it.
    const auto found = std::find_if (path.begin(), path.end(), [t, v] (const PitchPoint& p)
                                     { return std::abs (p.t - t) <= sameSpot && std::abs (p.v - v) <= sameSpot; });
    overlays.cameraPointIndex = (int) std::distance (path.begin(), found);
}
