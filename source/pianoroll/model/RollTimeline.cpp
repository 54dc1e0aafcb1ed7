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

double lastNoteEnd (const std::vector<NoteData>& notes) noexcept
{
    double lastEnd = 0.0;
    for (const auto& note : notes)
        lastEnd = std::max (lastEnd, note.startBeat + note.lengthBeats);
    return lastEnd;
}

// Depth into the margin, 0 .. 1, squared: slow near the margin's inner edge.
float edgeSpeed (float depth) noexcept
{
    const auto q = std::clamp (depth / edgeMargin, 0.0f, 1.0f);
    return q * q;
}
} // namespace

int computeContentBeats (const std::vector<NoteData>& notes, RollView& view, bool autoExpand) noexcept
{
    return computeContentBeats (lastNoteEnd (notes), view, autoExpand);
}

int computeContentBeats (double notesEnd, RollView& view, bool autoExpand) noexcept
{
    // Whole bars (4 beats) by integer division, as the view's own bars are.
    const int bars = ((int) std::ceil (std::min (notesEnd, furthestBeat)) + roomAfterNotes) / 4;
    const int asIfLong = std::max (4 * bars, minimumBeats);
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
