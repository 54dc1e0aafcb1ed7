/*
 * Recomputes the scroll after a zoom so that a remembered beat or row lies under the pointer
 * again. The result is clamped to the scroll's range.
 */
#include "pianoroll/model/AnchoredZoom.h"

#include <algorithm>

namespace anchoredZoom
{
void keepBeatAtX (RollView& view, int width, float x, double beat) noexcept
{
    const auto span = (float) width - RollView::keyStripWidth;
    // The pointer's place across the note area is taken as a fraction from 0 to 1; a pointer
    // halfway across puts the beat half the visible beats past scrollX.
    const auto fraction = span > 0.0f ? std::clamp ((x - RollView::keyStripWidth) / span, 0.0f, 1.0f) : 0.0f;
    const auto scroll = (float) beat - fraction * view.getVisibleBeats();
    view.scrollX = scroll < 0.0f ? 0.0f : std::min (scroll, view.getMaxScrollX());
}

void keepRowAtY (RollView& view, int height, float y, int pitch) noexcept
{
    const auto span = (float) height - RollView::headerHeight;
    // This fraction is not clamped, unlike the horizontal one. Rows count down from pitch 127, so
    // pitch 60 targets row 67.
    const auto fraction = span > 0.0f ? (y - RollView::headerHeight) / span : 0.0f;
    const auto scroll = (float) (127 - pitch) - fraction * view.getVisibleRows();
    view.scrollY = scroll < 0.0f ? 0.0f : std::min (scroll, view.getMaxScrollY());
}
} // namespace anchoredZoom
