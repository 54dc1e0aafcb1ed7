/*
 * Takes the view's scroll and the geometry's sizes from the paint context and derives from them
 * the whole beats and pitch rows a frame covers. Helpers map beats and rows to pixels past the key
 * strip and header, and test whether they show on screen.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "pianoroll/view/RollPaintContext.h"

// The whole beats and pitch rows a frame shows, and where they lie.
struct VisibleSpan
{
    explicit VisibleSpan (const RollPaintContext& context) noexcept
        : view (context.model.view),
          width ((float) context.geometry.getWidth()),
          height ((float) context.geometry.getHeight()),
          ppb (context.geometry.getPixelsPerBeat()),
          rh (context.geometry.getRowHeight())
    {
        firstBeat = (int) std::floor (view.scrollX);
        // This is one beat past the last partly visible one, capped at the content's length:
        // scrollX 3.5 with 8 visible beats gives int (11.5) + 1 = 12.
        lastBeat = std::min ((int) (view.getVisibleBeats() + view.scrollX) + 1, view.contentBeats);
        firstRow = std::max (0, (int) view.scrollY);
        lastRowApprox = (int) (view.getVisibleRows() + view.scrollY);
        // One row beyond the approximate last row, capped at 127.
        lastRow = std::min (lastRowApprox + 1, 127);
    }

    float beatX (double beat) const noexcept { return RollView::keyStripWidth + (float) ((beat - (double) view.scrollX) * (double) ppb); }
    float rowY (int row) const noexcept { return RollView::headerHeight + ((float) row - view.scrollY) * rh; }
    bool isRowVisible (int row) const noexcept { return ! (rowY (row) + rh < RollView::headerHeight || rowY (row) > height); }
    bool isXShown (float x) const noexcept { return x >= RollView::keyStripWidth && x <= width; }

    const RollView& view;
    float width, height, ppb, rh;
    int firstBeat, lastBeat, firstRow, lastRowApprox, lastRow;
};

inline bool isBlackKey (int pitch) noexcept
{
    // Pitch classes 1, 3, 6, 8 and 10 are the black keys.
    const auto pc = pitch % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}
