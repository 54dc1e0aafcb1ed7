#include "pianoroll/model/RollTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteBounds.h"

namespace
{
constexpr int minimumBeats = 64;
constexpr int roomAfterNotes = 35;
constexpr int roomAfterView = 7;
constexpr float edgeMargin = 60.0f;
constexpr float maxBeatsPerCall = 0.35f;
constexpr float maxRowsPerCall = 0.3f;
// The end of the latest, longest note a reader lets in: no timeline needs
// more, whatever a store was handed.
constexpr double furthestBeat = noteBounds::latestStart + noteBounds::longestLength;

// Depth into the margin, 0 .. 1, squared: slow near the margin's inner edge.
float edgeSpeed (float depth) noexcept
{
    const auto q = std::clamp (depth / edgeMargin, 0.0f, 1.0f);
    return q * q;
}
} // namespace

double lastNoteEndOf (const std::vector<NoteData>& notes) noexcept
{
    double lastEnd = 0.0;
    for (const auto& note : notes)
        lastEnd = std::max (lastEnd, note.startBeat + note.lengthBeats);
    return lastEnd;
}

int computeContentBeats (const std::vector<NoteData>& notes, RollView& view, bool autoExpand) noexcept
{
    return computeContentBeats (lastNoteEndOf (notes), view, autoExpand);
}

int notesContentBeats (double notesEnd) noexcept
{
    // Whole bars (4 beats) by integer division, as the view's own bars are.
    const int bars = ((int) std::ceil (std::clamp (notesEnd, 0.0, furthestBeat)) + roomAfterNotes) / 4;
    return std::max (4 * bars, minimumBeats);
}

int computeContentBeats (double notesEnd, RollView& view, bool autoExpand) noexcept
{
    const int asIfLong = notesContentBeats (notesEnd);
    const int bars = asIfLong / 4;
    const auto viewEnd = std::clamp ((double) std::ceil ((float) asIfLong / view.zoomX + view.scrollX), 0.0, furthestBeat);
    const int viewBars = ((int) viewEnd + roomAfterView) / 4;
    int result = std::max (4 * std::max (bars, viewBars), minimumBeats);

    if (autoExpand)
        return result;

    if (result > view.maxContentBeats)
        view.maxContentBeats = result;
    else
        result = view.maxContentBeats;
    return result;
}

int settleContentBeats (double notesEnd, RollView& view, bool autoExpand) noexcept
{
    // What the notes need, and what the span in view needs as it is.
    const auto visible = view.getVisibleBeats();
    const auto viewEnd = std::clamp (std::ceil ((double) view.scrollX + (double) visible), 0.0, furthestBeat);
    const int fresh = std::max (computeContentBeats (notesEnd, view, true), 4 * (((int) viewEnd + roomAfterView) / 4));
    if (fresh >= view.contentBeats)
        return computeContentBeats (notesEnd, view, autoExpand);
    // The zoom is a share of the timeline: rescaled, the same span stays in view.
    view.zoomX = std::clamp ((float) fresh / visible, RollView::minZoomX, RollView::maxZoomX);
    view.contentBeats = fresh;
    view.maxContentBeats = fresh;
    view.clampScroll();
    return fresh;
}

void fitTimelineToNotes (double notesEnd, RollView& view) noexcept
{
    view.contentBeats = notesContentBeats (notesEnd);
    view.maxContentBeats = view.contentBeats;
}

void autoScrollAtEdges (RollView& view, float x, float y, int width, int height, int laneTotalHeight) noexcept
{
    const auto left = RollView::keyStripWidth + edgeMargin;
    const auto right = (float) width - edgeMargin;
    const auto top = RollView::headerHeight + edgeMargin;
    const auto bottom = (float) (height - laneTotalHeight) - edgeMargin;

    if (x < left)
        view.scrollX = std::max (view.scrollX - edgeSpeed (left - x) * maxBeatsPerCall, 0.0f);
    if (x > right)
        view.scrollX += edgeSpeed (x - right) * maxBeatsPerCall;
    if (y < top)
        view.scrollY = std::max (view.scrollY - edgeSpeed (top - y) * maxRowsPerCall, 0.0f);
    if (y > bottom)
        view.scrollY += edgeSpeed (y - bottom) * maxRowsPerCall;

    view.clampScroll();
}
