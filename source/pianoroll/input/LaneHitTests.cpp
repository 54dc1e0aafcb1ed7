/*
 * Hit tests for the expression lane, each measuring the pointer's distance to positions
 * LaneGeometry computes. A note lookup uses the RollNoteIndex only when it holds this same note
 * vector and otherwise scans linearly. The velocity tests work on stems and heads. The curve tests
 * read the note's points on the current tab's lane and return an index into that vector.
 */
#include "pianoroll/input/LaneHitTests.h"

#include <cmath>

#include "pianoroll/model/VelocityStems.h"

namespace
{
constexpr float stemReach = 10.0f;
constexpr float pointReach = 10.0f;

// Head tolerances: generous for the selected notes, tighter for the rest.
constexpr float selectedReachX = 12.0f, selectedReachY = 16.0f;
constexpr float otherReachX = 8.0f, otherReachY = 12.0f;

float distance (juce::Point<float> a, float x, float y) noexcept
{
    return a.getDistanceFrom ({ x, y });
}
} // namespace

const NoteData* LaneHitTests::findNote (int id) const
{
    // The index's positions are used to address `notes` only when holds confirms it belongs to
    // this vector.
    if (index != nullptr && index->holds (notes))
    {
        const auto position = index->find (id);
        return position < 0 ? nullptr : &notes[(size_t) position];
    }
    for (const auto& note : notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

int LaneHitTests::velocityStemAt (float x) const
{
    // A collapsed lane has no stems to hit.
    if (! lane.getLane().expanded)
        return -1;

    const auto hits = [&] (const NoteData& note)
    {
        // With no selection every note is a candidate; with one, only the selected notes are.
        return ! note.ghosted && (selection.selectedNotes.empty() || selection.isNoteSelected (note.id))
            && std::abs (x - lane.stemX (note.startBeat)) < stemReach;
    };

    if (index != nullptr && index->holds (notes))
    {
        const auto& roll = lane.getRoll();
        // Only notes near x in time are fetched, the window reaching one pixel past the stem reach
        // on each side, across all pitches; the first hit in the index's order wins.
        for (const auto position : index->notesNear (roll.xToBeat (x - stemReach - 1.0f), roll.xToBeat (x + stemReach + 1.0f),
                                                     RollNoteIndex::anyPitchLow, RollNoteIndex::anyPitchHigh))
            if (hits (notes[(size_t) position]))
                return notes[(size_t) position].id;
        return -1;
    }
    // The fallback returns the first hit in vector order.
    for (const auto& note : notes)
        if (hits (note))
            return note.id;
    return -1;
}

int LaneHitTests::velocityHandleAt (float x, float y) const
{
    // A point outside the content hits no head, even one drawn next to its edge.
    const auto content = lane.getContentBounds();
    if (! lane.getLane().expanded || ! content.contains (x, y))
        return -1;

    const auto stems = velocityStemsOf (notes, index, selection, lane);
    const auto hittable = [&] (const VelocityStem& stem)
    {
        // Slices and ghosted stems are skipped, as are stems outside LaneGeometry::left to the
        // lane width.
        return ! stem.slice && ! stem.ghosted && LaneGeometry::left <= stem.x && stem.x <= lane.getWidth();
    };
    const auto near = [&] (const VelocityStem& stem, float reachX, float reachY)
    {
        return std::abs (x - stem.x) < reachX
            && std::abs (y - LaneGeometry::velocityToY (stem.value, content)) < reachY;
    };

    // Two passes, so a selected head wins over a closer unselected one and gets the wider box;
    // e.g. a pointer 10 px from a selected head and 5 px from another returns the selected note.
    for (const auto& stem : stems)
        if (stem.selected && hittable (stem) && near (stem, selectedReachX, selectedReachY))
            return stem.noteId;
    for (const auto& stem : stems)
        if (hittable (stem) && near (stem, otherReachX, otherReachY))
            return stem.noteId;
    return -1;
}

int LaneHitTests::lanePointAt (const NoteData& note, float x, float y) const
{
    const auto span = lane.spanOf (note);
    const auto& points = laneOf (note, lane.getLane().curveLane());
    int nearest = -1;
    // Starting best at the reach makes 10 px or more a miss; the strict test keeps the earlier
    // point on a tie.
    auto best = pointReach;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto d = distance (lane.pointPosition (span, points[i]), x, y);
        if (d < best)
        {
            best = d;
            nearest = (int) i;
        }
    }
    return nearest;
}

int LaneHitTests::laneHandleAt (const NoteData& note, float x, float y, bool& inHandle) const
{
    const auto span = lane.spanOf (note);
    const auto& points = laneOf (note, lane.getLane().curveLane());
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        if (! p.hasHandles())
            continue;
        // A side with a zero handle has no end to grab, even when the other side of the point has
        // one.
        if ((p.hix != 0.0 || p.hiy != 0.0) && distance (lane.inHandleEnd (span, p), x, y) < pointReach)
        {
            inHandle = true;
            return (int) i;
        }
        if ((p.hox != 0.0 || p.hoy != 0.0) && distance (lane.outHandleEnd (span, p), x, y) < pointReach)
        {
            inHandle = false;
            return (int) i;
        }
    }
    return -1;
}
