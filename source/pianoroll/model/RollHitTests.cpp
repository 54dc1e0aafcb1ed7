/*
 * Answers pointer queries against the roll's notes in pixel space. Each query builds a
 * NoteGeometry per candidate and tests its distance to rows, curve bands, points, handle ends or
 * sampled curve segments. Candidates come through forNotesNear, which asks the index for a beat
 * and pitch window around the pointer, widened by the query's tolerance plus one pixel. Queries
 * that prefer selected notes run that walk twice. Nearest-match queries share one best distance
 * that shrinks across all notes and segments.
 */
#include "pianoroll/model/RollHitTests.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveEvaluation.h"
#include "pianoroll/model/NoteGeometry.h"

namespace
{
// These are the pixel radii for pitch points, Bezier handle ends and curve segments. The curve
// band is never thinner than minCurveBand, and handleNear is the half-size of the square around
// each selection box handle.
constexpr float pointRadius = 10.0f;
constexpr float handleRadius = 8.0f;
constexpr float segmentRadius = 12.0f;
constexpr float minCurveBand = 8.0f;
constexpr float handleNear = 6.0f;
// Pixels added around every index query, so that rounding in the
// transforms never leaves out a note the exact test would hit.
constexpr float queryMargin = 1.0f;

float distance (float x1, float y1, float x2, float y2) noexcept
{
    const auto dx = x1 - x2;
    const auto dy = y1 - y2;
    return std::sqrt (dx * dx + dy * dy);
}

// Distance from (x, y) to the segment a-b; -1 for a segment too short to have a direction.
float distanceToSegment (float x, float y, float ax, float ay, float bx, float by) noexcept
{
    const auto dx = bx - ax;
    const auto dy = by - ay;
    const auto lengthSquared = dx * dx + dy * dy;
    // Below about 0.03 px of length the projection would divide by nearly zero; callers treat -1
    // as no hit.
    if (lengthSquared < 0.001f)
        return -1.0f;
    // u is the pointer's projection onto a-b, clamped so that beyond the ends the distance is to
    // the nearest endpoint.
    const auto u = std::clamp (((x - ax) * dx + (y - ay) * dy) / lengthSquared, 0.0f, 1.0f);
    return distance (x, y, ax + u * dx, ay + u * dy);
}

// Position 0..1 of x within the note; 0 for a note without width.
double positionIn (const NoteGeometry& g, float x) noexcept
{
    // Written negated so that a NaN width also returns 0.
    if (! (g.width > 0.0f))
        return 0.0;
    return std::clamp ((double) ((x - g.x0) / g.width), 0.0, 1.0);
}

bool curveHit (const NoteData& note, const NoteGeometry& g, float x, float y, bool curveBandOnly) noexcept
{
    // Rows 30 px tall give a 15 px band; rows 10 px tall give the 8 px floor.
    const auto band = std::max (minCurveBand, g.rowHeight / 2.0f);
    // The curve's height at the pointer's own position within the note.
    const auto curveY = g.pointY (note.pitchOffsetAt (positionIn (g, x)));
    if (curveY - band <= y && y <= curveY + band)
        return true;
    if (curveBandOnly)
        return false;

    // The straight chords between consecutive points are tested with the same band; zero-length
    // chords return -1 and are skipped.
    const auto& points = note.pitchPoints;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const auto d = distanceToSegment (x, y, g.pointX (points[i].t), g.pointY (points[i].v),
                                          g.pointX (points[i + 1].t), g.pointY (points[i + 1].v));
        if (d >= 0.0f && d < band)
            return true;
    }
    return false;
}

// True when a span of x positions, widened by `margin`, holds x.
bool spanHolds (float a, float b, float margin, float x) noexcept
{
    return std::min (a, b) - margin <= x && x <= std::max (a, b) + margin;
}

// Nearest sample search shared by the segment queries: keeps the nearest
// sample strictly nearer than `best`. Samples further than `best` in x alone
// cannot win, so their curve value is never read.
template <typename CurveAt>
bool nearerSample (const NoteGeometry& g, double t0, double t1, int n, float x, float y, float& best, CurveAt&& curveAt)
{
    bool found = false;
    for (int j = 0; j <= n; ++j)
    {
        // Evenly spaced times from t0 to t1 inclusive, n + 1 in all; callers pass n of at least 6.
        const auto t = t0 + (t1 - t0) * j / n;
        const auto sx = g.pointX (t);
        // The x gap alone is a lower bound on the distance, so these samples are dropped before
        // curveAt runs.
        if (std::abs (sx - x) >= best)
            continue;
        const auto d = distance (sx, g.pointY (curveAt (t)), x, y);
        if (d < best)
        {
            best = d;
            found = true;
        }
    }
    return found;
}
} // namespace

// Smaller y gives a higher pitch, and the result is left fractional so that window edges can fall
// inside rows.
double RollHitTests::rowPitchAt (float y) const noexcept
{
    // The continuous row scale of the index: row n spans n - 1 .. n.
    return 127.0 - ((double) (y - RollView::headerHeight) / geometry.getRowHeight() + geometry.getView().scrollY);
}

template <typename Fn>
void RollHitTests::forNotesNear (float x, float y, float toleranceX, float toleranceY, Fn&& fn) const
{
    if (! index.holds (notes))
    {
        for (const auto& note : notes)
            fn (note);
        return;
    }

    const auto tx = toleranceX + queryMargin;
    const auto ty = toleranceY + queryMargin;
    // Screen y grows downward, so y + ty gives the lower pitch bound and y - ty the upper.
    const auto& near = index.notesNear (geometry.xToBeat (x - tx), geometry.xToBeat (x + tx),
                                        rowPitchAt (y + ty), rowPitchAt (y - ty));
    for (const auto position : near)
        fn (notes[(size_t) position]);
}

const NoteData* RollHitTests::findNote (int id) const
{
    // index.find gives a position, negative when the id is absent; without the index, the first
    // note with the id is returned.
    if (index.holds (notes))
    {
        const auto position = index.find (id);
        return position < 0 ? nullptr : &notes[(size_t) position];
    }
    for (const auto& note : notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

int RollHitTests::noteAt (float x, float y, bool curveBandOnly, bool includeGhosted) const
{
    // The query window uses the same band curveHit tests, so every note whose band could hold the
    // pointer is a candidate.
    const auto band = std::max (minCurveBand, geometry.getRowHeight() / 2.0f);
    int firstHit = -1;
    bool focusHit = false;

    forNotesNear (x, y, 0.0f, band, [&] (const NoteData& note)
    {
        // Once the focus note is hit, later notes are ignored.
        if (focusHit || (note.ghosted && ! includeGhosted))
            return;
        const NoteGeometry g (note, geometry);
        if (! (g.x0 <= x && x <= g.x1()))
            return;

        // A note without pitch points is hit anywhere in its row; a curved note is hit only by
        // curveHit.
        const auto hit = note.pitchPoints.empty() ? (g.rowTop <= y && y <= g.rowTop + g.rowHeight)
                                                  : curveHit (note, g, x, y, curveBandOnly);
        if (! hit)
            return;
        // If notes 3, 5 and 9 (the focus) are all hit, firstHit becomes 3, then 9, and 9 is kept.
        if (note.id == selection.focusNoteId)
        {
            focusHit = true;
            firstHit = note.id;
        }
        else if (firstHit < 0)
        {
            firstHit = note.id;
        }
    });
    return firstHit;
}

PointRef RollHitTests::pitchPointAt (float x, float y) const
{
    PointRef result;
    // The first walk sees only selected notes and the second only the others, so a selected note's
    // point wins even over a nearer unselected one. Within a note, the first point in order under
    // the radius is taken, not the nearest.
    for (const bool selectedPass : { true, false })
    {
        forNotesNear (x, y, pointRadius, pointRadius, [&] (const NoteData& note)
        {
            if (! result.isNone() || selection.isNoteSelected (note.id) != selectedPass)
                return;
            const NoteGeometry g (note, geometry);
            for (size_t i = 0; i < note.pitchPoints.size(); ++i)
            {
                const auto& p = note.pitchPoints[i];
                if (distance (g.pointX (p.t), g.pointY (p.v), x, y) < pointRadius)
                {
                    result = { note.id, (int) i };
                    return;
                }
            }
        });
        if (! result.isNone())
            return result;
    }
    return result;
}

int RollHitTests::bezierHandleAt (int noteId, float x, float y, int& which) const
{
    const auto* note = findNote (noteId);
    if (note == nullptr)
        return -1;

    const NoteGeometry g (*note, geometry);
    for (size_t i = 0; i < note->pitchPoints.size(); ++i)
    {
        const auto& p = note->pitchPoints[i];
        if (! p.hasHandles())
            continue;
        // A handle with both offsets zero sits on its point and is not tested. At each point the
        // in-handle is tried before the out-handle, and `which` is left untouched when -1 is
        // returned.
        if ((p.hix != 0.0 || p.hiy != 0.0)
            && distance (g.pointX (p.t + p.hix), g.pointY (p.v + p.hiy), x, y) < handleRadius)
        {
            which = 1;
            return (int) i;
        }
        if ((p.hox != 0.0 || p.hoy != 0.0)
            && distance (g.pointX (p.t + p.hox), g.pointY (p.v + p.hoy), x, y) < handleRadius)
        {
            which = 0;
            return (int) i;
        }
    }
    return -1;
}

PointRef RollHitTests::pitchSegmentAt (float x, float y) const
{
    PointRef best;
    // Starts at the 12 px radius and shrinks with each nearer sample, so later notes must beat the
    // nearest so far; ties keep the earlier segment.
    float bestDistance = segmentRadius;

    forNotesNear (x, y, segmentRadius, segmentRadius, [&] (const NoteData& note)
    {
        const auto& points = note.pitchPoints;
        if (points.size() < 2)
            return;
        const NoteGeometry g (note, geometry);
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            const auto ax = g.pointX (points[i].t);
            const auto bx = g.pointX (points[i + 1].t);
            // No sample can be nearer when the segment's x span, widened by the current best,
            // misses the pointer.
            if (! spanHolds (ax, bx, bestDistance, x))
                continue;
            const auto length = distance (ax, g.pointY (points[i].v), bx, g.pointY (points[i + 1].v));
            // One sample per 4 px of chord, kept between 40 and 200: a 600 px chord gives 150
            // samples, a 100 px chord the floor of 40.
            const auto n = std::clamp ((int) (length / 4.0f), 40, 200);
            // Samples pitchOffsetAt between the two points' times, so the distance is to the curve
            // rather than the chord.
            if (nearerSample (g, points[i].t, points[i + 1].t, n, x, y, bestDistance,
                              [&note] (double t) { return note.pitchOffsetAt (t); }))
                best = { note.id, (int) i };
        }
    });
    return best;
}

PointRef RollHitTests::lfoSegmentAt (float x, float y) const
{
    PointRef best;
    float bestDistance = segmentRadius;
    const auto rh = geometry.getRowHeight();

    // Candidates come from six rows either side of the pointer; notes whose row centre is further
    // away are then dropped.
    forNotesNear (x, y, segmentRadius, 6.0f * rh, [&] (const NoteData& note)
    {
        const auto& points = note.pitchPoints;
        if (note.pitchLfos.empty() || points.size() < 2)
            return;
        const NoteGeometry g (note, geometry);
        if (std::abs (y - g.rowCentre()) > 6.0f * rh)
            return;

        for (const auto& lfo : note.pitchLfos)
        {
            // LFOs with an empty GP are skipped, as are those whose t0 .. t1 span, widened by 12
            // px, misses the pointer in x.
            if (lfo.GP.empty() || ! (g.pointX (lfo.t0) - segmentRadius <= x && x <= g.pointX (lfo.t1) + segmentRadius))
                continue;
            for (size_t i = 0; i + 1 < points.size(); ++i)
            {
                // Segments that do not overlap the LFO's span, allowing 0.01 of slack, cannot be
                // its segments.
                if (points[i + 1].t < lfo.t0 - 0.01 || points[i].t > lfo.t1 + 0.01)
                    continue;
                const auto ax = g.pointX (points[i].t);
                const auto bx = g.pointX (points[i + 1].t);
                if (! spanHolds (ax, bx, segmentRadius, x))
                    continue;
                // One sample per 8 px of width, at least 6: a 160 px segment gives 20.
                const auto n = std::max (6, (int) ((bx - ax) / 8.0f));
                // Here the curve is evaluatePitchCurve over the points alone, not pitchOffsetAt.
                if (nearerSample (g, points[i].t, points[i + 1].t, n, x, y, bestDistance,
                                  [&points] (double t) { return evaluatePitchCurve (points, t); }))
                    best = { note.id, (int) i };
            }
        }
    });
    return best;
}

int RollHitTests::noteStartEdgeAt (float x, float y) const
{
    constexpr float widest = 6.0f;
    int result = -1;
    for (const bool selectedPass : { true, false })
    {
        forNotesNear (x, y, widest, geometry.getRowHeight() / 2.0f, [&] (const NoteData& note)
        {
            if (result >= 0 || selection.isNoteSelected (note.id) != selectedPass)
                return;
            const NoteGeometry g (note, geometry);
            // 15 % of the note's width, held between 3 and 6 px: a 20 px note gives 3 px, a 30 px
            // note 4.5 px and a 100 px note 6 px.
            const auto margin = std::clamp (0.15f * g.width, 3.0f, widest);
            if (! (g.x0 - margin <= x && x <= g.x0 + margin))
                return;
            // A curved note's edge is hit within half a row of the curve's height at position 0,
            // wherever its row is.
            const auto hit = note.pitchPoints.empty()
                               ? (g.rowTop <= y && y <= g.rowTop + g.rowHeight)
                               : std::abs (y - g.pointY (note.pitchOffsetAt (0.0))) <= g.rowHeight / 2.0f;
            if (hit)
                result = note.id;
        });
        if (result >= 0)
            return result;
    }
    return result;
}

bool RollHitTests::isCellOccupied (int pitch, double beat) const
{
    auto occupies = [&] (const NoteData& note)
    {
        return ! note.ghosted && note.noteNumber == pitch && note.startBeat <= beat
            && beat < note.startBeat + note.lengthBeats
            && (note.pitchPoints.empty() || std::abs (note.pitchOffsetAtBeat (beat)) <= 1.0);
    };

    if (! index.holds (notes))
        return std::any_of (notes.begin(), notes.end(), occupies);

    // On the index's row scale, row pitch spans pitch - 1 .. pitch, so the query asks for the
    // single beat at the row's centre.
    const auto rowCentre = (double) pitch - 0.5;
    for (const auto position : index.notesNear (beat, beat, rowCentre, rowCentre))
        if (occupies (notes[(size_t) position]))
            return true;
    return false;
}

bool RollHitTests::startMarkerAt (float x, float y, double playStartBeat) const
{
    const auto markerX = geometry.beatToX (playStartBeat);
    // Nothing is hit while the marker lies left of the key strip or right of the roll.
    if (markerX < RollView::keyStripWidth || markerX > (float) geometry.getWidth())
        return false;
    const auto dx = std::abs (x - markerX);
    // Either the handle zone, within 7 px of the marker between y 60 and 74, or the line zone,
    // within 3 px anywhere below the header.
    return (dx <= 7.0f && 60.0f <= y && y <= 74.0f) || (dx <= 3.0f && y > RollView::headerHeight);
}

SelectionBounds RollHitTests::getSelectionBounds() const
{
    if (! index.holds (notes))
        return selection.getSelectionBounds (notes);

    // Only the selected ids are looked up instead of walking every note; ids with no note are
    // skipped.
    std::vector<const NoteData*> selected;
    for (const auto id : selection.selectedNotes)
        if (const auto* note = findNote (id))
            selected.push_back (note);
    return unionOfNoteBounds (selected);
}

int RollHitTests::selectionHandleAt (float x, float y) const
{
    if (selection.selectedNotes.empty())
        return -1;

    const auto bounds = getSelectionBounds();
    const auto rh = geometry.getRowHeight();
    const auto left = geometry.beatToX (bounds.startBeat);
    const auto right = geometry.beatToX (bounds.endBeat);
    const auto middleX = (left + right) / 2.0f;
    // With 20 px rows, the top edge sits 3 px below the highest pitch's y and the bottom edge 17
    // px below the lowest pitch's y.
    const auto top = geometry.pitchToY (bounds.maxPitch) + 0.15f * rh;
    const auto bottom = geometry.pitchToY (bounds.minPitch) + 0.85f * rh;
    const auto middleY = (top + bottom) / 2.0f;

    // Corners and edge midpoints alternate clockwise: 0 is top left, 1 top middle, 2 top right, on
    // to 7 left middle.
    const float handles[8][2] { { left, top },     { middleX, top },    { right, top },   { right, middleY },
                                { right, bottom }, { middleX, bottom }, { left, bottom }, { left, middleY } };
    // The first handle within 6 px on both axes wins, so on a very small box the lower numbers
    // shadow the rest.
    for (int i = 0; i < 8; ++i)
        if (std::abs (x - handles[i][0]) <= handleNear && std::abs (y - handles[i][1]) <= handleNear)
            return i;
    return -1;
}
