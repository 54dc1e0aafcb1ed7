/*
 * Exercises RollHitTests, which maps a roll position to a note, pitch point, Bezier handle, curve
 * or LFO segment, note start edge or occupied cell, working over a note list, its RollNoteIndex, a
 * geometry of the model's view on a 1000 x 650 roll, and the selection. The fixture's hits()
 * rebuilds the index from the current notes before building each RollHitTests, so cases that
 * change the notes or the selection call it again rather than keep an older object. Most tests run
 * tables of positions just inside and just outside edges and tolerances. The last test checks that
 * the indexed answers match a walk over every note, on 600 random notes at three vertical zooms.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pianoroll/RollTestSketch.h"
#include "pianoroll/model/RollHitTests.h"
#include "pianoroll/model/RollModel.h"

namespace
{
using namespace rollTestSketch;

// Each test fills notes and may edit model.selection or model.view; hits() then turns that state
// into a RollHitTests.
struct HitFixture : ::testing::Test
{
    RollModel model;
    std::vector<NoteData> notes;
    RollNoteIndex index;

    RollHitTests hits()
    {
        // Rebuilding here keeps the index in step with notes that the test changed since the last
        // call.
        index.rebuild (notes);
        return { notes, index, { model.view, 1000, 650 }, model.selection };
    }
};
} // namespace

TEST_F (HitFixture, NoteAtPrefersTheFocusThenListOrder)
{
    // Notes 1 and 2 share row 70 and overlap from beat 2 to beat 4; note 3 stands apart at beat 8.
    notes = { makeNote (1, 70, 0.0, 4.0), makeNote (2, 70, 2.0, 4.0), makeNote (3, 70, 8.0, 1.0) };
    notes.push_back (makeNote (4, 65, 0.0, 4.0));
    notes.back().ghosted = true;
    const auto y = centreOf (70);

    struct Case { float x, y; int focus; int expected; };
    // Each case sets the focus before the query; -1 means no note answers.
    const Case cases[] {
        { xOf (3.0), y, -1, 1 },                  // two overlap: the earlier one
        { xOf (3.0), y, 2, 2 },                   // unless the later one is the focus
        { xOf (5.0), y, 1, 2 },
        { xOf (6.0), y, -1, 2 },                  // the right edge is inside
        { xOf (6.0) + 0.5f, y, -1, -1 },
        { xOf (3.0), rowTopOf (70), -1, 1 },      // top edge of the row
        { xOf (3.0), rowTopOf (70) - 0.5f, -1, -1 },
        { xOf (1.0), centreOf (65), -1, -1 },     // ghosted
    };
    for (const auto& c : cases)
    {
        // The focus is written before hits() runs, so each query sees the focus of its own case.
        model.selection.focusNoteId = c.focus;
        EXPECT_EQ (hits().noteAt (c.x, c.y), c.expected) << c.x << "," << c.y << " focus " << c.focus;
    }
    // With the fourth argument true, the ghosted note 4, which the table's last case misses, is
    // found at the same spot.
    EXPECT_EQ (hits().noteAt (xOf (1.0), centreOf (65), false, true), 4);
}

TEST_F (HitFixture, NoteAtFollowsACurveAndTheLinesBetweenItsPoints)
{
    // Up 4 semitones over the first half with a Bezier that bows the drawn
    // curve well away from the straight line between the points.
    notes = { makeNote (1, 60, 0.0, 8.0, { { 0.0, 0.0, 0, 0, 0.0, 4.0 }, { 0.5, 4.0, -0.4, 0.0 }, { 1.0, 4.0 } }) };
    // Maps a pitch offset in semitones to a y position: one row up for each semitone above row 60.
    const auto curveY = [] (double offset) { return centreOf (60) - (float) offset * rowHeight; };
    // At t 0.125 of an 8-beat note (beat 1), this is the offset the Bezier curve actually draws.
    const auto drawn = notes[0].pitchOffsetAt (0.125);
    const auto lineY = curveY (1.0); // the straight line from (0, 0) to (0.5, 4) at t = 0.125
    // This guard keeps the test meaningful: the drawn curve and the straight line must be more
    // than 30 px apart, so a hit on one cannot pass for a hit on the other.
    ASSERT_GT (std::abs (curveY (drawn) - lineY), 30.0f);

    auto h = hits();
    // The vertical band around the curve is half a row, but never less than 8 px.
    const auto band = std::max (8.0f, rowHeight / 2.0f);
    EXPECT_EQ (h.noteAt (xOf (1.0), curveY (drawn)), 1);
    EXPECT_EQ (h.noteAt (xOf (1.0), curveY (drawn) - band + 0.01f), 1);
    // By default the straight line between the points also counts as the note.
    EXPECT_EQ (h.noteAt (xOf (1.0), lineY), 1);
    // With the third argument true, that same point on the line is no hit, so only the curve
    // answers.
    EXPECT_EQ (h.noteAt (xOf (1.0), lineY, true), -1);
    // The row of a curved note is no hit by itself where the curve has left it.
    EXPECT_EQ (h.noteAt (xOf (6.0), centreOf (60)), -1);
}

TEST_F (HitFixture, PitchPointsOfSelectedNotesComeFirst)
{
    // Both notes sit in the same place with one point each at t 0.5, so their points coincide
    // until note 2's point is moved.
    notes = { makeNote (1, 70, 0.0, 4.0, { { 0.5, 0.0 } }), makeNote (2, 70, 0.0, 4.0, { { 0.5, 0.0 } }) };
    notes[1].pitchPoints[0].t = 0.5 + 8.0 / 120.0; // 8 px to the right
    const auto x = xOf (2.0), y = centreOf (70);

    // With nothing selected, the nearer point wins: note 1's point is 1 px away and note 2's is 7
    // px away.
    EXPECT_EQ (hits().pitchPointAt (x + 1.0f, y), (PointRef { 1, 0 }));
    // Later queries call hits() again so that the new selection is read.
    model.selection.selectedNotes = { 2 };
    EXPECT_EQ (hits().pitchPointAt (x - 1.0f, y), (PointRef { 2, 0 })); // 9 px away beats 1 px
    EXPECT_EQ (hits().pitchPointAt (x - 2.0f, y), (PointRef { 1, 0 })); // 10 px: not under 10
    EXPECT_TRUE (hits().pitchPointAt (x, y + 10.0f).isNone());
}

TEST_F (HitFixture, BezierHandlesInBeforeOut)
{
    // Point 1 at t 0.5 (beat 2) has an in-handle 0.1 of the note to the left (beat 1.6) and an
    // out-handle 0.1 to the right (beat 2.4), one row above the note.
    notes = { makeNote (1, 70, 0.0, 4.0, { { 0.0, 0.0 }, { 0.5, 1.0, -0.1, 0.0, 0.1, 0.0 }, { 1.0, 0.0, 0, 0, 0, 0 } }) };
    const auto y = centreOf (70) - rowHeight;
    int which = -1;
    auto h = hits();

    // The handle at beat 1.6 answers with point index 1 and sets which to 1; the handle at beat
    // 2.4 sets which to 0.
    EXPECT_EQ (h.bezierHandleAt (1, xOf (1.6), y, which), 1);
    EXPECT_EQ (which, 1);
    // 7.9 px from the handle still hits and 8.0 px misses, so the reach is strictly under 8 px.
    EXPECT_EQ (h.bezierHandleAt (1, xOf (2.4) + 7.9f, y, which), 1);
    EXPECT_EQ (which, 0);
    EXPECT_EQ (h.bezierHandleAt (1, xOf (2.4) + 8.0f, y, which), -1);
    // Points without handles never answer, even right on the point.
    EXPECT_EQ (h.bezierHandleAt (1, xOf (0.0), centreOf (70), which), -1);
    // A note id that is not in the list finds no handle.
    EXPECT_EQ (h.bezierHandleAt (7, xOf (1.6), y, which), -1);
}

TEST_F (HitFixture, PitchSegmentNearestWithinTwelvePixels)
{
    // Two flat segments one above the other, 20 px apart.
    notes = { makeNote (1, 70, 0.0, 4.0, { { 0.0, 0.0 }, { 1.0, 0.0 } }),
              makeNote (2, 70, 0.0, 4.0, { { 0.0, 20.0 / rowHeight }, { 0.5, 20.0 / rowHeight }, { 1.0, 20.0 / rowHeight } }) };
    const auto x = xOf (3.0);
    const auto low = centreOf (70);
    auto h = hits();

    // 11 px above row 70 is 9 px below note 2's raised line, which is nearer than note 1's line at
    // 11 px. At beat 3 (t 0.75) that line is note 2's segment 1.
    EXPECT_EQ (h.pitchSegmentAt (x, low - 11.0f), (PointRef { 2, 1 }));
    // 5 px above, note 1's line is nearer (5 px) than note 2's (15 px).
    EXPECT_EQ (h.pitchSegmentAt (x, low - 5.0f), (PointRef { 1, 0 }));
    EXPECT_EQ (h.pitchSegmentAt (x, low + 11.9f), (PointRef { 1, 0 }));
    // The reach is strictly under 12 px, so 11.9 px hits and 12.0 px does not.
    EXPECT_TRUE (h.pitchSegmentAt (x, low + 12.0f).isNone());
    // 12 px past the note's end at beat 4 is outside the reach as well.
    EXPECT_TRUE (h.pitchSegmentAt (xOf (4.0) + 12.0f, low).isNone());
}

TEST_F (HitFixture, SegmentsUnderAnLfo)
{
    auto note = makeNote (1, 70, 0.0, 4.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } });
    PitchLfo lfo;
    // The LFO covers the note's second half, from t 0.5 to t 1, which is where the curve's segment
    // 1 lies.
    lfo.t0 = 0.5;
    lfo.t1 = 1.0;
    lfo.dp = 1.0;
    lfo.GP = { { 0.5, 1.0 }, { 1.0, 1.0 } };
    note.pitchLfos.push_back (lfo);
    notes = { note };
    auto h = hits();

    // The own curve's segment 1 lies under the LFO; segment 0 only within 0.01 + 12 px of it.
    EXPECT_EQ (h.lfoSegmentAt (xOf (3.0), centreOf (70) + 5.0f), (PointRef { 1, 1 }));
    EXPECT_EQ (h.lfoSegmentAt (xOf (1.0), centreOf (70)).noteId, -1);
    // 12 px below the segment is already past the reach, as it is for pitchSegmentAt.
    EXPECT_EQ (h.lfoSegmentAt (xOf (3.0), centreOf (70) + 12.0f).noteId, -1);
}

TEST_F (HitFixture, StartEdgeTolerance)
{
    // Each note's start edge is grabbed within a tolerance that grows with the note's width, as
    // the cases show for a very short note and a long one.
    notes = { makeNote (1, 70, 1.0, 0.1),     // 3 px wide: tolerance 3
              makeNote (2, 68, 1.0, 10.0),    // tolerance 6
              makeNote (3, 64, 1.0, 4.0, { { 0.0, 2.0 }, { 1.0, 2.0 } }) };
    auto h = hits();
    struct Case { float x, y; int expected; };
    // The last two cases show that note 3's edge is found where its curve starts, two rows above
    // row 64, and not on row 64 itself.
    const Case cases[] {
        { xOf (1.0) - 3.0f, centreOf (70), 1 }, { xOf (1.0) - 3.5f, centreOf (70), -1 },
        { xOf (1.0) + 6.0f, centreOf (68), 2 }, { xOf (1.0) - 6.5f, centreOf (68), -1 },
        { xOf (1.0), centreOf (64) - 2.0f * rowHeight, 3 },  // the curve's start pitch
        { xOf (1.0), centreOf (64), -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (h.noteStartEdgeAt (c.x, c.y), c.expected) << c.x << "," << c.y;

    // A selected note wins over an earlier one.
    notes.push_back (makeNote (4, 70, 1.0, 4.0));
    // Note 4 starts at the same spot as note 1 and comes later in the list, yet it wins because it
    // is selected.
    model.selection.selectedNotes = { 4 };
    EXPECT_EQ (hits().noteStartEdgeAt (xOf (1.0), centreOf (70)), 4);
}

TEST_F (HitFixture, CellsOccupiedBySoundingNotes)
{
    // Note 2 bends up 4 semitones over its 2 beats, so it is 1 semitone up at beat 0.5 and 2
    // semitones up at beat 1.
    notes = { makeNote (1, 60, 0.0, 2.0), makeNote (2, 62, 0.0, 2.0, { { 0.0, 0.0 }, { 1.0, 4.0 } }),
              makeNote (3, 64, 0.0, 2.0) };
    notes[2].ghosted = true;
    auto h = hits();
    EXPECT_TRUE (h.isCellOccupied (60, 0.0));
    EXPECT_TRUE (h.isCellOccupied (60, 1.999));
    // The note's end is exclusive: beat 1.999 is inside a note that runs from beat 0 to beat 2,
    // and beat 2.0 is not.
    EXPECT_FALSE (h.isCellOccupied (60, 2.0));
    EXPECT_FALSE (h.isCellOccupied (61, 1.0));
    EXPECT_TRUE (h.isCellOccupied (62, 0.5));   // bent by 1
    EXPECT_FALSE (h.isCellOccupied (62, 1.0));  // bent by 2: the row is free
    EXPECT_FALSE (h.isCellOccupied (64, 1.0));  // ghosted
}

TEST_F (HitFixture, AnIndexNeverBuiltOrOfAnotherListIsNotUsed)
{
    const RollNoteIndex neverBuilt;
    const std::vector<NoteData> none;
    model.selection.selectedNotes = { 1 };
    // The list is empty and the index was never built; the selection names note 1, but no query
    // may answer from it.
    const RollHitTests empty (none, neverBuilt, { model.view, 1000, 650 }, model.selection);
    int which = 0;
    EXPECT_EQ (empty.bezierHandleAt (1, 100.0f, 100.0f, which), -1);
    EXPECT_EQ (empty.selectionHandleAt (100.0f, 100.0f), -1);

    notes = { makeNote (1, 70, 0.0, 4.0) };
    auto stale = notes;
    // The index is built from stale, a copy that is then cleared, not from notes. Note 1 is still
    // found, so the hits object answers from the notes it was given.
    index.rebuild (stale);
    stale.clear();
    const RollHitTests other (notes, index, { model.view, 1000, 650 }, model.selection);
    EXPECT_EQ (other.noteAt (xOf (1.0), centreOf (70)), 1);
}

TEST_F (HitFixture, StartMarkerOnlyWhileInView)
{
    auto h = hits();
    const auto x = xOf (4.0);
    // The marker sits at beat 4. It answers 7 px to the right at y 60 but not 4 px to the right at
    // y 300, so its reach depends on y.
    EXPECT_TRUE (h.startMarkerAt (x + 7.0f, 60.0f, 4.0));
    EXPECT_TRUE (h.startMarkerAt (x - 3.0f, 300.0f, 4.0));
    EXPECT_FALSE (h.startMarkerAt (x + 4.0f, 300.0f, 4.0));
    // y 59 is above the marker's area.
    EXPECT_FALSE (h.startMarkerAt (x, 59.0f, 4.0));
    model.view.scrollX = 5.0f;
    // After scrollX is set to 5, the marker for beat 4 no longer answers at x 10.
    EXPECT_FALSE (hits().startMarkerAt (40.0f - 30.0f, 300.0f, 4.0));
    // Beat 100 at x 1010 lies past the 1000 px width of the roll.
    EXPECT_FALSE (hits().startMarkerAt (1010.0f, 300.0f, 100.0));
}

// The index only narrows the walk: every query answers as a walk over every
// note does, on a dense sketch of bent, handled, LFO'd and ghosted notes at
// several zooms.
TEST_F (HitFixture, IndexedAnswersMatchTheWalkOverEveryNote)
{
    // A fixed seed makes the random sketch the same on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    for (int i = 0; i < 600; ++i)
    {
        // Pitches run from 40 to 79, starts from beat 0 to beat 60, and lengths from 0.05 to 6.05
        // beats.
        auto note = makeNote (i + 1, 40 + (int) (unit (random) * 40), unit (random) * 60.0, 0.05 + unit (random) * 6.0);
        note.ghosted = unit (random) < 0.15;
        if (unit (random) < 0.6)
        {
            // Two to five points are spread evenly from t 0 to t 1, with offsets within 5
            // semitones either way.
            const int count = 2 + (int) (unit (random) * 4);
            for (int k = 0; k < count; ++k)
                note.pitchPoints.push_back ({ (double) k / (count - 1), (unit (random) - 0.5) * 10.0 });
            if (unit (random) < 0.3)
                note.pitchPoints[1].hix = -0.1, note.pitchPoints[1].hiy = 3.0, note.pitchPoints[0].hoy = -4.0;
        }
        // An LFO is added only to notes with at least two pitch points.
        if (note.pitchPoints.size() >= 2 && unit (random) < 0.3)
        {
            PitchLfo lfo;
            lfo.t0 = 0.2;
            lfo.t1 = 0.8;
            lfo.GP = { { 0.2, 3.0 }, { 0.5, -6.0 }, { 0.8, 1.0 } };
            note.pitchLfos.push_back (lfo);
        }
        notes.push_back (note);
    }
    // The focus and selected ids fall within the ids 1 to 600, so the preference rules for focus
    // and selection are exercised too.
    model.selection.focusNoteId = 17;
    model.selection.selectedNotes = { 3, 99, 250 };

    for (const float zoomY : { 5.12f, 1.0f, 8.0f })
    {
        model.view.zoomY = zoomY;
        model.view.scrollY = zoomY > 5.0f ? 40.0f : 0.0f;
        index.rebuild (notes);
        RollNoteIndex walk;
        // The second argument false builds the index that serves as the plain walk, the reference
        // for every answer.
        walk.rebuild (notes, false);
        const RollGeometry geometry (model.view, 1000, 650);
        const RollHitTests fast (notes, index, geometry, model.selection);
        const RollHitTests slow (notes, walk, geometry, model.selection);

        int found = 0;
        for (int q = 0; q < 1500; ++q)
        {
            const auto x = (float) (40.0 + unit (random) * 960.0);
            const auto y = (float) (70.0 + unit (random) * 580.0);
            const auto expected = slow.noteAt (x, y);
            found += expected >= 0 ? 1 : 0;
            // ASSERT stops at the first mismatch, so a failure reports one point instead of
            // hundreds.
            ASSERT_EQ (fast.noteAt (x, y), expected) << x << "," << y;
            ASSERT_EQ (fast.noteAt (x, y, true, true), slow.noteAt (x, y, true, true));
            ASSERT_EQ (fast.pitchPointAt (x, y), slow.pitchPointAt (x, y));
            ASSERT_EQ (fast.pitchSegmentAt (x, y), slow.pitchSegmentAt (x, y)) << x << "," << y;
            ASSERT_EQ (fast.lfoSegmentAt (x, y), slow.lfoSegmentAt (x, y));
            ASSERT_EQ (fast.noteStartEdgeAt (x, y), slow.noteStartEdgeAt (x, y));
            // The cell check is driven from the same point, converted to a beat and a pitch by the
            // geometry.
            const auto beat = geometry.xToBeat (x);
            const auto pitch = geometry.yToPitch (y);
            ASSERT_EQ (fast.isCellOccupied (pitch, beat), slow.isCellOccupied (pitch, beat));
        }
        // Without enough hits, matching misses alone would prove little.
        EXPECT_GT (found, 100) << "the sketch must be dense enough to hit";
    }
}
