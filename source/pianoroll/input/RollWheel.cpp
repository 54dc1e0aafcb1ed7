/*
 * Turns wheel and pinch input into changes of the roll model. A wheel event can scroll the help
 * overlay, play the Perform take's extra lane, zoom time (Ctrl) or pitch (Alt) anchored under the
 * pointer, or otherwise scroll. The caller fixes the roll's size, a scroll speed and an optional
 * content measure at construction. wheel returns false when neither delta counts or a zoom has no
 * travel.
 */
#include "pianoroll/input/RollWheel.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/RollTypes.h"
#include "pianoroll/model/AnchoredZoom.h"

namespace
{
// Each unit of travel scales zoom by 30%: travel 1 multiplies it by 1.3 and travel -1 by 0.7,
// before clamping.
constexpr float zoomPerWheelUnit = 0.3f;

// Deltas at or below 0.001 are treated as no movement.
bool counts (float delta) noexcept
{
    return std::abs (delta) > 0.001f;
}

// The wheel's travel along the zoom: vertical unless the swipe is mostly sideways.
float zoomTravel (const RollWheelEvent& event) noexcept
{
    // For example, deltaY 0.1 with deltaX -0.5 gives travel +0.5, so the zoom grows.
    return std::abs (event.deltaY) > std::abs (event.deltaX) ? event.deltaY : -event.deltaX;
}
} // namespace

RollWheel::RollWheel (int w, int h, float speed, std::function<int()> measureContent)
    : width (w), height (h), scrollSpeed (speed), contentBeats (std::move (measureContent))
{
}

bool RollWheel::wheel (RollModel& model, const RollWheelEvent& event) const
{
    if (! counts (event.deltaX) && ! counts (event.deltaY))
        return false;
    if (model.panels.helpOpen && counts (event.deltaY))
    {
        // deltaY -0.5 adds 40 to the help scroll, floored at 0.
        model.helpKeys.scroll = std::max (0.0f, model.helpKeys.scroll - event.deltaY * 80.0f);
        return true;
    }
    // While a Perform take records an extra lane, the wheel plays that lane.
    auto& perform = model.perform;
    // Only vertical travel plays the lane, at 0.15 per unit within 0..1, and the wheel neither
    // scrolls nor zooms meanwhile.
    if (perform.recording && model.tools.currentTool == performTool && perform.lane.has_value() && counts (event.deltaY))
    {
        perform.laneValue = std::clamp (perform.laneValue + (double) event.deltaY * 0.15, 0.0, 1.0);
        return true;
    }
    // Ctrl is tested before Alt, so Ctrl+Alt zooms time.
    if (event.ctrl)
        return zoomTime (model.view, event);
    if (event.alt)
        return zoomPitch (model.view, event);
    scroll (model.view, event);
    return true;
}

bool RollWheel::zoomTime (RollView& view, const RollWheelEvent& event) const
{
    const auto travel = zoomTravel (event);
    if (! counts (travel))
        return false;
    // The beat under the pointer is read before zooming, so keepBeatAtX can scroll it back under
    // the same x.
    const auto beat = view.xToBeat (event.position.x, width);
    view.zoomX = std::clamp (view.zoomX * (1.0f + zoomPerWheelUnit * travel), RollView::minZoomX, RollView::maxZoomX);
    // Content length is refreshed before anchoring when a measure was given.
    if (contentBeats)
        view.contentBeats = contentBeats();
    anchoredZoom::keepBeatAtX (view, width, event.position.x, beat);
    return true;
}

bool RollWheel::zoomPitch (RollView& view, const RollWheelEvent& event) const
{
    const auto travel = zoomTravel (event);
    if (! counts (travel))
        return false;
    const auto pitch = view.yToPitch (event.position.y, height);
    view.zoomY = std::clamp (view.zoomY * (1.0f + zoomPerWheelUnit * travel), RollView::minZoomY, RollView::maxZoomY);
    anchoredZoom::keepRowAtY (view, height, event.position.y, pitch);
    return true;
}

float RollWheel::shaped (float delta, bool smooth) const noexcept
{
    if (! smooth)
        return delta;
    const auto size = std::abs (delta);
    // Smooth deltas accelerate: size 0.1 gives (1.5 + 1) × 0.1 = 0.25 times speed, and size 1
    // gives 16 times speed. Discrete wheel clicks pass through without the speed factor.
    return std::copysign ((15.0f * size + 1.0f) * size * scrollSpeed, delta);
}

void RollWheel::scroll (RollView& view, const RollWheelEvent& event) const
{
    const bool sideways = counts (event.deltaX);
    // Each shaped unit scrolls 6% of the visible beats, clamped to the scrollable range.
    if (sideways)
        view.scrollX = std::clamp (view.scrollX - view.getVisibleBeats() * 0.06f * shaped (event.deltaX, event.isSmooth),
                                   0.0f, view.getMaxScrollX());
    if (counts (event.deltaY))
    {
        // Vertical scroll moves 10% of the visible rows per unit, or 12% when the same event also
        // scrolled sideways.
        const auto share = sideways ? 0.12f : 0.1f;
        view.scrollY = std::clamp (view.scrollY - view.getVisibleRows() * share * shaped (event.deltaY, event.isSmooth),
                                   0.0f, view.getMaxScrollY());
    }
}

void RollWheel::pinch (RollView& view, juce::Point<float> position, float scale) const
{
    const auto beat = view.xToBeat (position.x, width);
    // Pinch scales both axes by the same factor, each clamped to its own range and anchored under
    // the pinch point.
    view.zoomX = std::clamp (view.zoomX * scale, RollView::minZoomX, RollView::maxZoomX);
    anchoredZoom::keepBeatAtX (view, width, position.x, beat);

    // The row under the pointer, unclamped by the header, with the old zoom.
    const auto rows = (position.y - RollView::headerHeight) / view.getRowHeight (height) + view.scrollY;
    // For example, 3.7 rows below the top of a view scrolled to 10 gives rows 13.7, so pitch is
    // 127 - 13 = 114.
    const auto pitch = std::clamp (127 - (int) rows, 0, 127);
    view.zoomY = std::clamp (view.zoomY * scale, RollView::minZoomY, RollView::maxZoomY);
    anchoredZoom::keepRowAtY (view, height, position.y, pitch);
}
