/*
 * Checks the commands that bake a note's LFO item into its curve or delete it, each run on a
 * NoteStore. Each test builds a note with points and one item, runs a command, and reads the note
 * back. It compares the store's undo step count before and after, then undoes to see the earlier
 * state return.
 */
#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "pianoroll/commands/LfoItemCommands.h"
#include "support/StoreEdit.h"

namespace
{
PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Looks the note up in a fresh copy of the store's notes, so each check sees the state after the
// last command; an unknown id yields a default NoteData.
NoteData noteOf (NoteStore& store, int id)
{
    for (const auto& n : store.copyNotes())
        if (n.id == id)
            return n;
    return {};
}
} // namespace

TEST (LfoItemCommands, BakingALaneItemKeepsThePointsOutsideItsSpanInOneUndoStep)
{
    NoteStore store;
    const auto id = storeEdit (store).createNote (60, 0.0, 4.0);
    storeEdit (store).setPressurePoints (id, { point (0.0, 0.2), point (0.2, 0.5), point (0.5, 0.9), point (0.8, 0.5), point (1.0, 0.1) });
    ExprLfo item;
    item.lane = Lane::pressure;
    item.t0 = 0.2;
    item.t1 = 0.8;
    item.EAP = { point (0.2, 0.5), point (0.4, 0.7), point (0.6, 0.3), point (0.8, 0.5) };
    storeEdit (store).setExprLfo (id, item);
    // Taken after the setup edits, so the later comparison counts only the bake's own step.
    const auto steps = store.getUndoStepCount();

    bakeExpressionLfoItem (store, id, 0);
    const auto baked = noteOf (store, id);
    EXPECT_TRUE (baked.exprLfos.empty());
    // Expected 6: the originals at 0.0 and 1.0 lie outside 0.2..0.8 and stay, while the four
    // generated points take the place of the three inside, so index 2 is (0.4, 0.7) and index 5 is
    // at t 1.0.
    ASSERT_EQ (baked.pressurePoints.size(), 6u);
    EXPECT_DOUBLE_EQ (baked.pressurePoints[0].t, 0.0);
    EXPECT_DOUBLE_EQ (baked.pressurePoints[2].v, 0.7);
    EXPECT_DOUBLE_EQ (baked.pressurePoints[5].t, 1.0);
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
    store.undo();
    EXPECT_EQ (noteOf (store, id).exprLfos.size(), 1u);
    EXPECT_EQ (noteOf (store, id).pressurePoints.size(), 5u);

    // An item that generated nothing goes without an undo step; stale indices do nothing.
    item.EAP.clear();
    storeEdit (store).setExprLfo (id, item);
    const auto before = store.getUndoStepCount();
    // Index 7 and an id 100 past the note name nothing, and baking the emptied item only removes
    // it; none of the three may add a step.
    bakeExpressionLfoItem (store, id, 7);
    deleteExpressionLfoItem (store, id + 100, 0);
    bakeExpressionLfoItem (store, id, 0);
    EXPECT_TRUE (noteOf (store, id).exprLfos.empty());
    EXPECT_EQ (store.getUndoStepCount(), before);
}

TEST (LfoItemCommands, PitchItemsBakeAndDeleteAsOneUndoStepEach)
{
    NoteStore store;
    const auto id = storeEdit (store).createNote (60, 0.0, 4.0);
    storeEdit (store).setPitchPoints (id, { point (0.0, 0.0), point (1.0, 0.0) });
    PitchLfo lfo;
    lfo.t0 = 0.0;
    lfo.t1 = 1.0;
    lfo.GP = { point (0.0, 0.0), point (0.5, 2.0), point (1.0, 0.0) };
    storeEdit (store).setPitchLfo (id, lfo);
    const auto steps = store.getUndoStepCount();

    bakePitchLfoItem (store, id, 0);
    EXPECT_TRUE (noteOf (store, id).pitchLfos.empty());
    // The two original points sit on the item's span ends 0.0 and 1.0, so the three generated
    // points take their place and the count is 3, not 5.
    EXPECT_EQ (noteOf (store, id).pitchPoints.size(), 3u);
    store.undo();
    deletePitchLfoItem (store, id, 0);
    EXPECT_TRUE (noteOf (store, id).pitchLfos.empty());
    EXPECT_EQ (noteOf (store, id).pitchPoints.size(), 2u);
    // With the bake undone, the delete leaves the count one above the start, and the two original
    // pitch points survive because deleting writes nothing into the curve.
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
    deletePitchLfoItem (store, id, 0);
    // No item is left at index 0, so this second delete adds no step.
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
}
