/*
 * A middle-button drag changes only the view. `start` records the press point and the scroll at
 * the press, and `drag` then zooms with Ctrl or Alt or pans otherwise. Each zoom step keeps the
 * pressed row or beat under the press point.
 */
#include "pianoroll/input/ViewDragGesture.h"

#include <algorithm>

#include "pianoroll/model/AnchoredZoom.h"
#include "pianoroll/model/RollTimeline.h"
#include "settings/AppSettings.h"

namespace
{
// As an example, with zoom 2.0 a 10-pixel drag upward (dy = -10) gives 2.0 × 1.04 = 2.08. Dragging
// down shrinks the zoom.
constexpr float zoomPerPixel = 0.004f;

float zoomedBy (float zoom, float dy, float lowest, float highest)
{
    // The result is clamped to the range the caller passes in, so repeated steps stop at the
    // limits.
    return std::clamp (zoom * (1.0f - zoomPerPixel * dy), lowest, highest);
}
} // namespace

void ViewDragGesture::start (RollEditContext& context, const RollPointer& pointer)
{
    auto& drag = context.model.viewDrags.view;
    const auto& view = context.model.view;
    drag.active = true;
    drag.pressPos = pointer.position;
    drag.lastY = pointer.position.y;
    // Panning is measured from these press values, not from the previous event, so rounding does
    // not pile up across events.
    drag.scrollXAtPress = view.scrollX;
    drag.scrollYAtPress = view.scrollY;
}

void ViewDragGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& drag = context.model.viewDrags.view;
    auto& view = context.model.view;
    const auto& geometry = context.geometry;
    const auto at = pointer.position;
    // dy is taken from `lastY`, which each zoom step moves forward, so the zoom changes by steps
    // relative to the last event.
    const auto dy = at.y - drag.lastY;

    if (pointer.ctrl)
    {
        // The row is read before the zoom changes, so `keepRowAtY` can put the same row back under
        // the press height.
        const auto row = geometry.yToPitch (drag.pressPos.y);
        view.zoomY = zoomedBy (view.zoomY, dy, RollView::minZoomY, RollView::maxZoomY);
        anchoredZoom::keepRowAtY (view, geometry.getHeight(), drag.pressPos.y, row);
        drag.lastY = at.y;
        return;
    }
    if (pointer.alt)
    {
        const auto beat = geometry.xToBeat (drag.pressPos.x);
        view.zoomX = zoomedBy (view.zoomX, dy, RollView::minZoomX, RollView::maxZoomX);
        // The index knows where the notes end: no walk over the sketch per event.
        const auto lastEnd = context.noteIndex != nullptr && context.noteIndex->holds (context.notes)
                                 ? context.noteIndex->lastNoteEnd()
                                 : lastNoteEndOf (context.notes);
        // The timeline length is settled again after the horizontal zoom changes, from where the
        // last note ends and the auto-expand setting.
        view.contentBeats = settleContentBeats (lastEnd, view, getAppSettings().getAutoExpandTimeline());
        anchoredZoom::keepBeatAtX (view, geometry.getWidth(), drag.pressPos.x, beat);
        drag.lastY = at.y;
        return;
    }

    // The geometry was taken before this event, at the zoom the pan is measured in.
    view.scrollX = drag.scrollXAtPress - (at.x - drag.pressPos.x) / geometry.getPixelsPerBeat();
    // The vertical offset is measured from `lastY`, which stays at the press height until a Ctrl
    // or Alt step moves it.
    view.scrollY = drag.scrollYAtPress - (at.y - drag.lastY) / geometry.getRowHeight();
    // Keeps both scroll values in the view's allowed range after the pan.
    view.clampScroll();
}
