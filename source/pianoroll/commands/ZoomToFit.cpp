/*
 * Fits the roll's view around a set of notes. An Extent gathers their beat span and pitch range,
 * bends included, and zoomToFit turns that into zoom and scroll values on the context's view. The
 * timeline is refitted to the notes first, because the horizontal zoom is taken relative to its
 * content length.
 */
#include "pianoroll/commands/ZoomToFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pianoroll/RollEditContext.h"
#include "pianoroll/model/RollTimeline.h"

namespace
{
struct Extent
{
    // The bounds start inverted so that the first added note sets every one of them; when nothing
    // is added, end stays below start.
    double start = std::numeric_limits<double>::max();
    double end = std::numeric_limits<double>::lowest();
    int lowest = 127;
    int highest = 0;

    void add (const NoteData& note)
    {
        start = std::min (start, note.startBeat);
        end = std::max (end, note.startBeat + note.lengthBeats);
        lowest = std::min (lowest, note.noteNumber);
        highest = std::max (highest, note.noteNumber);
        for (const auto& p : note.pitchPoints)
        {
            // Bend points widen the pitch range: floored below, ceiled above, and clamped to 0 ..
            // 127.
            lowest = std::min (lowest, std::max (0, (int) std::floor (note.noteNumber + p.v)));
            highest = std::max (highest, std::min (127, (int) std::ceil (note.noteNumber + p.v)));
        }
    }
};
} // namespace

bool zoomToFit (RollEditContext& context)
{
    if (context.notes.empty())
        return false;

    const auto& selected = context.model.selection.selectedNotes;
    Extent extent;
    for (const auto& note : context.notes)
        if (selected.empty() || selected.count (note.id) > 0)
            extent.add (note);
    // Rejects the case where no note matched, and also notes whose total span is zero or negative.
    if (! (extent.end > extent.start))
        return false;

    // The fitted span lies within the notes: a timeline left long by a note
    // since removed, or by a far scroll, must not keep the zoom out.
    auto& view = context.model.view;
    fitTimelineToNotes (lastNoteEndOf (context.notes), view);
    // The span plus one beat of margin on each side: 64 content beats over notes from beat 4 to 12
    // gives 64 / 10 = 6.4, clamped to 0.1 .. 64.
    view.zoomX = (float) std::clamp (view.contentBeats / (extent.end - extent.start + 2.0), 0.1, 64.0);
    // The pitch range plus five rows of margin: notes 60 .. 67 give 128 / 12, about 10.7, clamped
    // to 1 .. 32.
    view.zoomY = std::clamp (128.0f / (float) (extent.highest - extent.lowest + 5), 1.0f, 32.0f);
    // Starts one beat before the first note, never before beat 0.
    view.scrollX = (float) std::max (0.0, extent.start - 1.0);
    const auto maxScrollY = std::max (0.0f, 128.0f - view.getVisibleRows());
    // Leaves room above the highest note, kept within the rows that can be scrolled to.
    view.scrollY = std::clamp ((float) (125 - extent.highest), 0.0f, maxScrollY);
    return true;
}
