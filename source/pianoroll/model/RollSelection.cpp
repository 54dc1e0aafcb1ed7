/*
 * Measures the beat and pitch extent of notes and picks the notes under a rubber band. Bounds
 * combine each note's span with its pitch points' values and sampled curve offsets. Rectangle
 * selection first drops notes outside the band's beats, then tests the band in pixels against the
 * note body, or against bands around samples of its curve.
 */
#include "pianoroll/model/RollSelection.h"

#include <algorithm>

#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/RollGeometry.h"

namespace
{
// Fractions 0, 0.05 .. 1: 21 samples per note.
constexpr int boundsSamples = 20;
// Shorter notes take offset 0 instead of a curve sample.
constexpr double minSampledLength = 1.0e-4;
constexpr float curveBand = 0.3f;             // rows either side of a curve sample
constexpr float bodyInset = 2.0f;             // px a band must reach into a body

bool curveTouches (const NoteData& note, const NoteGeometry& g, float left, float right, float top, float bottom)
{
    // One sample per 8 px with at least 8 segments: a 200 px note gives n 25, so 26 samples.
    const auto n = std::max (8, (int) (g.width / 8.0f));
    for (int i = 0; i <= n; ++i)
    {
        const auto x = g.x0 + g.width * (float) i / (float) n;
        const auto y = g.pointY (note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats * i / n));
        // With 20 px rows the band is 6 px either side of the sample.
        const auto band = curveBand * g.rowHeight;
        // The sample's x must lie inside the rectangle, edges included; vertically the band need
        // only overlap it.
        if (left <= x && x <= right && top < y + band && bottom > y - band)
            return true;
    }
    return false;
}

bool bodyTouches (const NoteGeometry& g, float left, float right, float top, float bottom) noexcept
{
    // Strict overlaps with the body shrunk by 2 px per side, so a rectangle that only grazes an
    // edge selects nothing.
    return left < g.x1() - bodyInset && right > g.x0 + bodyInset && top < g.rowTop + g.rowHeight - bodyInset
        && bottom > g.rowTop + bodyInset;
}
} // namespace

SelectionBounds noteBounds (const NoteData& note)
{
    const auto n = (double) note.noteNumber;
    SelectionBounds bounds { note.startBeat, note.startBeat + note.lengthBeats, n, n };
    // A note without points keeps its own number as both pitch bounds.
    if (note.pitchPoints.empty())
        return bounds;

    auto widen = [&bounds, n] (double offset)
    {
        bounds.minPitch = std::min (bounds.minPitch, n + offset);
        bounds.maxPitch = std::max (bounds.maxPitch, n + offset);
    };
    for (const auto& point : note.pitchPoints)
        widen (point.v);
    for (int i = 0; i <= boundsSamples; ++i)
        widen (note.lengthBeats < minSampledLength ? 0.0 : note.pitchOffsetAt ((double) i / boundsSamples));
    return bounds;
}

SelectionBounds unionOfNoteBounds (const std::vector<const NoteData*>& selected)
{
    SelectionBounds result;
    bool any = false;
    for (const auto* note : selected)
    {
        const auto b = noteBounds (*note);
        // The first note replaces the zeroed default, so the zeros never widen the union; an empty
        // list gives all zeros.
        if (! any)
            result = b;
        result.startBeat = std::min (result.startBeat, b.startBeat);
        result.endBeat = std::max (result.endBeat, b.endBeat);
        result.minPitch = std::min (result.minPitch, b.minPitch);
        result.maxPitch = std::max (result.maxPitch, b.maxPitch);
        any = true;
    }
    return result;
}

SelectionBounds RollSelection::getSelectionBounds (const std::vector<NoteData>& notes) const
{
    std::vector<const NoteData*> selected;
    for (const auto& note : notes)
        if (selectedNotes.count (note.id) > 0)
            selected.push_back (&note);
    return unionOfNoteBounds (selected);
}

void RollSelection::selectNotesInRect (const std::vector<NoteData>& notes, const RollGeometry& geometry, float x1,
                                       float y1, float x2, float y2, bool addToSelection)
{
    if (! addToSelection)
    {
        selectedNotes.clear();
        selectedPoints.clear();
    }

    const auto left = std::min (x1, x2);
    const auto right = std::max (x1, x2);
    const auto top = std::min (y1, y2);
    const auto bottom = std::max (y1, y2);
    const auto fromBeat = geometry.xToBeat (left);
    const auto toBeat = geometry.xToBeat (right);

    for (const auto& note : notes)
    {
        // A cheap beat test comes before any geometry: a band ending exactly at the note's start,
        // or starting exactly at its end, misses it.
        if (note.ghosted || fromBeat >= note.startBeat + note.lengthBeats || toBeat <= note.startBeat)
            continue;
        const NoteGeometry g (note, geometry);
        const auto hit = note.pitchPoints.empty() ? bodyTouches (g, left, right, top, bottom)
                                                  : curveTouches (note, g, left, right, top, bottom);
        if (hit)
            selectedNotes.insert (note.id);
    }

    // Sets iterate in ascending order, so the focus is the lowest id, including ids kept from an
    // earlier selection when adding.
    focusNoteId = selectedNotes.empty() ? -1 : *selectedNotes.begin();
}
