#include "pianoroll/model/RollView.h"

#include <algorithm>

float RollView::getVisibleBeats() const noexcept
{
    return (float) contentBeats / zoomX;
}

float RollView::getVisibleRows() const noexcept
{
    return (float) numRows / zoomY;
}

float RollView::getPixelsPerBeat (int width) const noexcept
{
    return ((float) width - keyStripWidth) / getVisibleBeats();
}

float RollView::getRowHeight (int height) const noexcept
{
    return ((float) height - headerHeight) / getVisibleRows();
}

float RollView::beatToX (double beat, int width) const noexcept
{
    // The offset is taken in double so that beats far down a long timeline
    // keep their precision before the pixel position is narrowed.
    const auto offset = (beat - (double) scrollX) * (double) getPixelsPerBeat (width);
    return keyStripWidth + (float) offset;
}

double RollView::xToBeat (float x, int width) const noexcept
{
    return (double) ((x - keyStripWidth) / getPixelsPerBeat (width) + scrollX);
}

float RollView::pitchToY (double pitch, int height) const noexcept
{
    const auto rowIndex = (float) (127.0 - pitch);
    return headerHeight + (rowIndex - scrollY) * getRowHeight (height);
}

int RollView::yToPitch (float y, int height) const noexcept
{
    // Truncation toward zero, not floor: a y just above the note area lands
    // on the top row instead of above it.
    const auto row = (int) ((y - headerHeight) / getRowHeight (height) + scrollY);
    return std::clamp (127 - row, 0, 127);
}

double RollView::pitchDeltaFromDy (float dy, int height) const noexcept
{
    return (double) (-dy / getRowHeight (height));
}

float RollView::dyFromPitchDelta (double semitones, int height) const noexcept
{
    return (float) (-semitones * (double) getRowHeight (height));
}

float RollView::getMaxScrollX() const noexcept
{
    return std::max (0.0f, (float) contentBeats - getVisibleBeats());
}

float RollView::getMaxScrollY() const noexcept
{
    return std::max (0.0f, (float) numRows - getVisibleRows());
}

void RollView::clampScroll() noexcept
{
    scrollX = std::clamp (scrollX, 0.0f, getMaxScrollX());
    scrollY = std::clamp (scrollY, 0.0f, getMaxScrollY());
}
