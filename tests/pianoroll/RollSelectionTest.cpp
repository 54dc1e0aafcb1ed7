/*
 * Covers rubber-band selection, selection bounds, the selection box's handles, pitch-point
 * insertion and cut strokes, with pointer positions placed by the rollTestSketch layout of the
 * default 1000 x 650 view. Each TEST_F gets a fresh fixture whose geometry and selection both come
 * from one RollModel. Edits copy the store's notes first, then open a storeEdit, so a command
 * reads the notes as they stood before it writes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/commands/CutNotes.h"
#include "pianoroll/commands/InsertPitchPoint.h"
#include "pianoroll/RollTestSketch.h"
#include "pianoroll/model/RollHitTests.h"
#include "pianoroll/model/RollModel.h"
#include "support/StoreEdit.h"

namespace
{
using namespace rollTestSketch;

struct SelectionFixture : ::testing::Test
{
    RollModel model;
    // Built from model.view at 1000 x 650, the size the sketch's xOf and rowTopOf constants
    // describe.
    RollGeometry geometry { model.view, 1000, 650 };
    // A reference, so checks on it read the model's own selection.
    RollSelection& selection = model.selection;

    // A cut stroke as the Cut tool makes it: one edit, read from a fresh copy.
    void cut (NoteStore& store, float x1, float y1, float x2, float y2)
    {
        // The copy is taken before the edit opens, so the stroke is tested against the notes as
        // they stood before the cut.
        const auto notes = store.copyNotes();
        auto edit = storeEdit (store);
        cutNotesAlongLine (edit, notes, geometry, x1, y1, x2, y2);
    }
};

// The same snapshot-then-edit pattern as cut, without geometry, since a point is given by note id
// and curve position.
void insertPoint (NoteStore& store, int id, double t, double v)
{
    const auto notes = store.copyNotes();
    auto edit = storeEdit (store);
    insertPitchPoint (edit, notes, id, t, v);
}
} // namespace

TEST_F (SelectionFixture, RubberBandNeedsTheBodyOrTheCurveBand)
{
    // A straight note over beats 1..3 on pitch 70; a curved note over 4..6 on
    // pitch 60 whose curve lies one row above its centre.
    const std::vector<NoteData> notes { makeNote (5, 70, 1.0, 2.0),
                                        makeNote (3, 60, 4.0, 2.0, { { 0.0, 1.0 }, { 1.0, 1.0 } }) };
    const auto straightTop = rowTopOf (70);
    // The curve's points both sit at v 1.0, one semitone up, so the band is the row centre of
    // pitch 60 moved up one row height.
    const auto curveY = rowTopOf (60) + rowHeight / 2.0f - rowHeight;

    struct Case { float x1, y1, x2, y2; std::set<int> expected; };
    const Case cases[] {
        { 60.0f, 100.0f, 71.9f, 150.0f, {} },                      // only into the 2 px margin
        { 60.0f, 100.0f, 72.1f, 150.0f, { 5 } },
        { 60.0f, straightTop - 10.0f, 200.0f, straightTop + 1.9f, {} },
        { 160.0f, curveY + 6.0f, 230.0f, curveY + 20.0f, { 3 } }, // touches the band 0.3 row below
        { 160.0f, curveY + 7.5f, 230.0f, curveY + 20.0f, {} },
        { 160.0f, curveY - 20.0f, 230.0f, curveY - 6.0f, { 3 } },
        { 0.0f, 0.0f, 1000.0f, 650.0f, { 3, 5 } },
    };
    for (const auto& c : cases)
    {
        // The far corner is passed first, so every case also checks that corner order does not
        // matter; false replaces the selection.
        selection.selectNotesInRect (notes, geometry, c.x2, c.y2, c.x1, c.y1, false);
        EXPECT_EQ (selection.selectedNotes, c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // Focus goes to the smallest selected id, for example 3 when both 3 and 5 are taken, and
        // -1 when nothing is.
        EXPECT_EQ (selection.focusNoteId, c.expected.empty() ? -1 : *c.expected.begin());
    }
}

TEST_F (SelectionFixture, RubberBandAddsOrReplacesAndSkipsGhosts)
{
    std::vector<NoteData> notes { makeNote (1, 70, 1.0, 2.0), makeNote (2, 70, 5.0, 2.0) };
    // Note 2 lies fully inside the full-roll rectangle below, so only the ghosted flag can keep it
    // out.
    notes[1].ghosted = true;
    selection.selectedPoints.insert ({ 1, 0 });
    // Adding mode keeps the point selected beforehand and adds note 1.
    selection.selectNotesInRect (notes, geometry, 0.0f, 0.0f, 1000.0f, 650.0f, true);
    EXPECT_EQ (selection.selectedNotes, std::set<int> { 1 });
    EXPECT_EQ (selection.selectedPoints.size(), 1u);
    // A replacing rectangle in the bottom-right corner hits no note, yet it still clears both
    // notes and points.
    selection.selectNotesInRect (notes, geometry, 900.0f, 600.0f, 1000.0f, 650.0f, false);
    EXPECT_TRUE (selection.selectedNotes.empty());
    EXPECT_TRUE (selection.selectedPoints.empty());
    EXPECT_EQ (selection.focusNoteId, -1);
}

TEST_F (SelectionFixture, BoundsCoverSpansAndSoundingCurves)
{
    const std::vector<NoteData> notes { makeNote (1, 60, 2.0, 1.0), makeNote (2, 64, 4.0, 2.0, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 0.0 } }),
                                        makeNote (3, 50, 0.0, 1.0) };
    EXPECT_EQ (selection.getSelectionBounds (notes).endBeat, 0.0);

    // Note 3 starts at beat 0, so a startBeat of 2 shows the focus was ignored.
    selection.focusNoteId = 3; // the focus alone does not count
    selection.selectedNotes = { 1 };
    auto b = selection.getSelectionBounds (notes);
    EXPECT_EQ (b.startBeat, 2.0);
    EXPECT_EQ (b.endBeat, 3.0);
    EXPECT_EQ (b.minPitch, 60.0);
    EXPECT_EQ (b.maxPitch, 60.0);

    selection.selectedNotes = { 1, 2 };
    b = selection.getSelectionBounds (notes);
    EXPECT_EQ (b.endBeat, 6.0);
    EXPECT_EQ (b.minPitch, 60.0);
    // Note 2's curve peaks at v 2.0, so 64 + 2 gives 66, and its span of 4 + 2 gives endBeat 6.
    EXPECT_EQ (b.maxPitch, 66.0);

    RollNoteIndex index;
    index.rebuild (notes);
    // The indexed hit tests must report the same bounds as the plain scan over the notes.
    const RollHitTests hits (notes, index, geometry, selection);
    const auto indexed = hits.getSelectionBounds();
    EXPECT_EQ (indexed.startBeat, b.startBeat);
    EXPECT_EQ (indexed.maxPitch, b.maxPitch);
}

TEST_F (SelectionFixture, HandlesOfTheSelectionBox)
{
    const std::vector<NoteData> notes { makeNote (1, 70, 2.0, 4.0), makeNote (2, 66, 4.0, 4.0) };
    RollNoteIndex index;
    index.rebuild (notes);
    const RollHitTests hits (notes, index, geometry, selection);
    EXPECT_EQ (hits.selectionHandleAt (xOf (2.0), rowTopOf (70)), -1);

    selection.selectedNotes = { 1, 2 };
    // The box runs from note 1's start at beat 2 to note 2's end, 4 + 4 = 8.
    const auto left = xOf (2.0), right = xOf (8.0), middle = (left + right) / 2.0f;
    // Top and bottom sit 0.15 row inside the outer note rows, at pitches 70 and 66.
    const auto top = rowTopOf (70) + 0.15f * rowHeight;
    const auto bottom = rowTopOf (66) + 0.85f * rowHeight;
    const auto centre = (top + bottom) / 2.0f;

    struct Case { float x, y; int handle; };
    // Handles go clockwise from 0 at the top-left to 7 at the left middle. A pointer 6 px right
    // and 6 px up still takes corner 0, while 6.5 px right on the top edge misses.
    const Case cases[] { { left, top, 0 },     { middle, top, 1 },          { right, top, 2 },
                         { right, centre, 3 }, { right, bottom, 4 },        { middle, bottom, 5 },
                         { left, bottom, 6 },  { left, centre, 7 },         { left + 6.0f, top - 6.0f, 0 },
                         { left + 6.5f, top, -1 }, { middle, centre, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (hits.selectionHandleAt (c.x, c.y), c.handle) << c.x << "," << c.y;
}

TEST (InsertPitchPoint, AnchorsAStraightNote)
{
    struct Case { double t; std::vector<double> times; };
    // A straight note gains zero anchors at t 0 and 1 around the new point, but near an end the
    // new point takes that end's place: 0.005 leaves no anchor at 0.
    const Case cases[] { { 0.5, { 0.0, 0.5, 1.0 } }, { 0.005, { 0.005, 1.0 } }, { 0.995, { 0.0, 0.995 } } };
    for (const auto& c : cases)
    {
        NoteStore store;
        const auto id = storeEdit (store).createNote (60, 0.0, 2.0);
        insertPoint (store, id, c.t, 1.5);
        const auto notes = store.copyNotes();
        ASSERT_EQ (notes[0].pitchPoints.size(), c.times.size()) << c.t;
        for (size_t i = 0; i < c.times.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (notes[0].pitchPoints[i].t, c.times[i]);
            // Only the inserted time carries 1.5, and each added anchor is 0.
            EXPECT_DOUBLE_EQ (notes[0].pitchPoints[i].v, c.times[i] == c.t ? 1.5 : 0.0);
        }
    }

    // A curved note only gains the point.
    NoteStore store;
    const auto id = storeEdit (store).createNote (60, 0.0, 2.0);
    storeEdit (store).setPitchPoints (id, { { 0.0, 0.0 }, { 1.0, 1.0 } });
    insertPoint (store, id, 0.25, 3.0);
    EXPECT_EQ (store.copyNotes()[0].pitchPoints.size(), 3u);
    // An unknown id adds nothing and creates no note.
    insertPoint (store, 999, 0.5, 3.0);
    EXPECT_EQ (store.copyNotes().size(), 1u);
}

TEST_F (SelectionFixture, CutStrokeSplitsWhereItCrosses)
{
    NoteStore store;
    const auto straight = storeEdit (store).createNote (70, 1.0, 4.0);
    storeEdit (store).setVelocity (straight, 90);
    const auto nearStart = storeEdit (store).createNote (68, 10.0, 4.0);
    const auto curved = storeEdit (store).createNote (64, 20.0, 4.0);
    storeEdit (store).setPitchPoints (curved, { { 0.0, 0.0 }, { 1.0, 4.0 } });

    // Vertical strokes: through the straight note at beat 3, 0.04 beat into the
    // second, and through the curve where it has risen 2 semitones.
    const auto curveYAtMiddle = rowTopOf (64) + rowHeight / 2.0f - 2.0f * rowHeight;
    cut (store, xOf (3.0), rowTopOf (70) - 5.0f, xOf (3.0), rowTopOf (70) + 30.0f);
    cut (store, xOf (10.04), rowTopOf (68) - 5.0f, xOf (10.04), rowTopOf (68) + 30.0f);
    cut (store, xOf (22.0), curveYAtMiddle - 10.0f, xOf (22.0), curveYAtMiddle + 10.0f);

    const auto notes = store.copyNotes();
    // The straight note and the curve each split in two, and the stroke 0.04 beat into nearStart
    // leaves it whole. The checks rely on copyNotes giving nearStart first, then the straight
    // halves, then the curve's halves.
    ASSERT_EQ (notes.size(), 5u);
    EXPECT_EQ (notes[0].id, nearStart);
    EXPECT_NEAR (notes[1].lengthBeats, 2.0, 1.0e-4);
    EXPECT_NEAR (notes[2].startBeat, 3.0, 1.0e-4);
    EXPECT_EQ (notes[2].velocity, 90);
    // The right half of the curve starts 2 semitones up: it moves there.
    EXPECT_EQ (notes[3].noteNumber, 64);
    // The right half starts at v 2, so its key moves to 66 and its points drop by 2: the end goes
    // from 4 to 2 and the start sits near 0.
    EXPECT_EQ (notes[4].noteNumber, 66);
    ASSERT_FALSE (notes[4].pitchPoints.empty());
    EXPECT_NEAR (notes[4].pitchPoints.front().v, 0.0, 0.05);
    EXPECT_NEAR (notes[4].pitchPoints.back().v, 2.0, 1.0e-6);
}

TEST_F (SelectionFixture, ShortStrokeCutsNothing)
{
    NoteStore store;
    storeEdit (store).createNote (70, 1.0, 4.0);
    // The stroke spans only 0.5 px each way, too short to cut.
    cut (store, xOf (3.0), rowTopOf (70) + 5.0f, xOf (3.0) + 0.5f, rowTopOf (70) + 5.5f);
    EXPECT_EQ (store.copyNotes().size(), 1u);
    const auto id = store.copyNotes()[0].id;
    auto edit = storeEdit (store);
    // A split 0.005 beat after the note's start is refused, and -1 marks both pieces.
    EXPECT_EQ (splitNoteAt (edit, id, 1.005), std::make_pair (-1, -1));
}
