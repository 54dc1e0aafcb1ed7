/*
 * Checks rebuildExpressionLfoPoints, which takes a context and a note id, sets the span of that
 * note's LFOs from the lane's points, and fills their generated points, EAP. A span's ends come
 * from the point indices ai0 and ai1 when those are usable, otherwise from points close to the
 * stored ends, and otherwise the stored span stays. A rebuild writes no undo step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pianoroll/input/ExpressionLfoRebuild.h"
#include "pianoroll/LaneTestRoll.h"
#include "support/StoreEdit.h"

namespace
{
// Builds an LFO on one lane with the shared shape ESP. Anchors default to -1, meaning none by
// index.
ExprLfo sineOn (Lane lane, double t0, double t1, int ai0 = -1, int ai1 = -1)
{
    ExprLfo lfo;
    lfo.lane = lane;
    lfo.t0 = t0;
    lfo.t1 = t1;
    lfo.ai0 = ai0;
    lfo.ai1 = ai1;
    lfo.cy = 3.0;
    lfo.dp = 2.0;
    lfo.ESP = { { 0.0, 0.0 }, { 0.25, 1.0 }, { 0.75, -1.0 }, { 1.0, 0.0 } };
    return lfo;
}
} // namespace

TEST (ExpressionLfoRebuild, AnchorsFollowIndexedPointsOrPointsNearTheirEnds)
{
    struct Case
    {
        int ai0, ai1;
        double t0, t1;              // stored span
        double wantT0, wantT1;
    };
    // Slide points at t 0, 0.3, 0.62 and 1.
    const Case cases[] {
        { 1, 2, 0.1, 0.2, 0.3, 0.62 },     // by index, however far the points moved
        { -1, -1, 0.27, 0.66, 0.3, 0.62 }, // the points within 0.05 of the ends
        { -1, -1, 0.2, 0.5, 0.2, 0.5 },    // none near: the stored span stays
        { 2, 1, 0.1, 0.2, 0.1, 0.2 },      // anchors in the wrong order: the stored span
    };
    // In the second case 0.27 is 0.03 from 0.3 and 0.66 is 0.04 from 0.62. In the third, 0.2 and
    // 0.5 are 0.1 and 0.12 from the nearest points, beyond 0.05.
    for (const auto& c : cases)
    {
        LaneTestRoll roll (Lane::slide);
        const auto id = roll.addNote (0.0, 4.0);
        storeEdit (roll.store).setSlidePoints (id, { { 0.0, 0.5 }, { 0.3, 0.2 }, { 0.62, 0.9 }, { 1.0, 0.5 } });
        storeEdit (roll.store).setExprLfo (id, sineOn (Lane::slide, c.t0, c.t1, c.ai0, c.ai1));

        auto context = roll.context();
        // Runs on a fresh context so it reads the points just stored.
        rebuildExpressionLfoPoints (context, id);
        const auto lfo = roll.note (id).exprLfos.front();
        EXPECT_DOUBLE_EQ (lfo.t0, c.wantT0) << c.ai0 << " " << c.t0;
        EXPECT_DOUBLE_EQ (lfo.t1, c.wantT1) << c.ai0 << " " << c.t1;
        EXPECT_FALSE (lfo.EAP.empty());
    }
}

TEST (ExpressionLfoRebuild, AFlatSpanSwingsAroundItsValueWithinTheLane)
{
    LaneTestRoll roll (Lane::pan);
    const auto id = roll.addNote (0.0, 4.0);
    storeEdit (roll.store).setExprLfo (id, sineOn (Lane::pan, 0.0, 1.0));
    const auto steps = roll.store.getUndoStepCount();

    auto context = roll.context();
    rebuildExpressionLfoPoints (context, id);
    const auto lfo = roll.note (id).exprLfos.front();
    // With no pan points stored, the lane reads 0.5 at both ends of the span.
    EXPECT_DOUBLE_EQ (lfo.v0, 0.5);
    EXPECT_DOUBLE_EQ (lfo.v1, 0.5);
    ASSERT_GT (lfo.EAP.size(), 4u);
    double low = 1.0, high = 0.0;
    for (const auto& p : lfo.EAP)
    {
        low = std::min (low, p.v);
        high = std::max (high, p.v);
    }
    EXPECT_GE (low, 0.0);
    EXPECT_LE (high, 1.0);
    // The swing reaches more than 0.05 either side of 0.5 yet is held within the lane's 0 to 1.
    EXPECT_LT (low, 0.45);
    EXPECT_GT (high, 0.55);
    EXPECT_EQ (roll.store.getUndoStepCount(), steps);

    // Other lanes' LFOs and a note without any are left alone.
    const auto plain = roll.addNote (8.0, 1.0);
    rebuildExpressionLfoPoints (context, plain);
    // 9999 is an id with no note in the store.
    rebuildExpressionLfoPoints (context, 9999);
    EXPECT_TRUE (roll.note (plain).exprLfos.empty());
}
