/*
 * Checks computeStrum, which spreads the starts of chord notes over a strum amount in an order set
 * by the direction, and applyStrum, which writes those timings to the selected notes through a
 * store edit. A table covers up, down and roll order, keeping or extending the ends, delays past a
 * note's end, a shaping curve and a seeded random mode. The other tests check how the random mode
 * follows the seed and which inputs change nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/NoteStore.h"
#include "generators/StrumTimings.h"
#include "support/StoreEdit.h"

namespace
{
PitchPoint pt (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Keys results by id so cases need not depend on the order computeStrum returns; a repeated id
// keeps the last timing.
std::map<int, StrumTiming> byId (const std::vector<StrumTiming>& timings)
{
    std::map<int, StrumTiming> out;
    for (const auto& t : timings)
        out[t.id] = t;
    return out;
}
} // namespace

TEST (StrumTimings, OrderSpreadAndEndModesTable)
{
    // Ids 1.. in the roll's order; expected (start, length) per id.
    struct Case
    {
        std::string name;
        std::vector<StrumTarget> targets;
        double amount;
        int direction;
        bool keepEnd;
        std::vector<PitchPoint> curve;
        std::map<int, std::pair<double, double>> expected;
    };
    // Fields read as id, note number, start and length; ids 1..3 are in the roll's order, not
    // pitch order.
    const std::vector<StrumTarget> chord { { 1, 67, 0, 1 }, { 2, 60, 0, 1 }, { 3, 64, 0, 1 } };
    // Worked example for "down": three notes and amount 0.25 give steps of 0.25 / 2 = 0.125, with
    // the highest pitch first. In "shaped curve" with amount 1, the notes at positions 0, 0.5 and
    // 1 of the up order read -1, -0.75 and 0, giving delays 0, 0.25 and 1, which is amount × (1 +
    // value). With keepEnd, a delayed note loses its delay from its length: it starts at 2.5 with
    // length 0.5 and ends at 3.
    const std::vector<Case> cases {
        { "two notes up, maintain", { { 1, 64, 2, 1 }, { 2, 60, 2, 1 } }, 0.5, 0, true, {},
          { { 2, { 2, 1 } }, { 1, { 2.5, 0.5 } } } },
        { "two notes up, extend", { { 1, 64, 2, 1 }, { 2, 60, 2, 1 } }, 0.5, 0, false, {},
          { { 2, { 2, 1 } }, { 1, { 2.5, 1 } } } },
        { "down", chord, 0.25, 1, false, {}, { { 1, { 0, 1 } }, { 3, { 0.125, 1 } }, { 2, { 0.25, 1 } } } },
        { "up", chord, 0.25, 0, false, {}, { { 2, { 0, 1 } }, { 3, { 0.125, 1 } }, { 1, { 0.25, 1 } } } },
        { "another direction keeps the roll's order", chord, 0.25, 3, false, {},
          { { 1, { 0, 1 } }, { 2, { 0.125, 1 } }, { 3, { 0.25, 1 } } } },
        { "delay longer than the note", { { 1, 60, 0, 0.25 }, { 2, 64, 0, 0.25 } }, 1.0, 0, true, {},
          { { 1, { 0, 0.25 } }, { 2, { 1, 0.03125 } } } },
        { "curve at -1: no delay", chord, 0.5, 0, false, { pt (0, -1), pt (1, -1) },
          { { 1, { 0, 1 } }, { 2, { 0, 1 } }, { 3, { 0, 1 } } } },
        { "curve at 0 and above: the full amount for all", chord, 0.5, 0, false, { pt (0, 0), pt (1, 0.5) },
          { { 1, { 0.5, 1 } }, { 2, { 0.5, 1 } }, { 3, { 0.5, 1 } } } },
        { "shaped curve", chord, 1.0, 0, false, { pt (0, -1), pt (0.5, -0.75), pt (1, 0) },
          { { 2, { 0, 1 } }, { 3, { 0.25, 1 } }, { 1, { 1, 1 } } } },
        // Reference delays of seed 42, worked out apart from this code.
        { "random, seed 42", chord, 0.5, 2, false, {},
          { { 1, { 0.39827149214392293, 1 } }, { 2, { 0.09171739394668421, 1 } }, { 3, { 0.38984549880633057, 1 } } } },
    };
    for (const auto& c : cases)
    {
        const auto got = byId (computeStrum (c.targets, c.amount, c.direction, c.keepEnd, c.curve, 42));
        ASSERT_EQ (got.size(), c.expected.size()) << c.name;
        for (const auto& [id, timing] : c.expected)
        {
            EXPECT_NEAR (got.at (id).start, timing.first, 1e-12) << c.name << " note " << id;
            EXPECT_NEAR (got.at (id).length, timing.second, 1e-12) << c.name << " note " << id;
        }
    }
}

TEST (StrumTimings, RandomDelaysFollowTheSeedAndScaleWithTheAmount)
{
    const std::vector<StrumTarget> chord { { 1, 60, 0, 1 }, { 2, 64, 0, 1 }, { 3, 67, 0, 1 } };
    const auto a = computeStrum (chord, 0.5, 2, false, {}, 7);
    const auto again = computeStrum (chord, 0.5, 2, false, {}, 7);
    const auto doubled = computeStrum (chord, 1.0, 2, false, {}, 7);
    const auto other = computeStrum (chord, 0.5, 2, false, {}, 8);
    ASSERT_EQ (a.size(), 3u);
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].start, again[i].start);
        // For a fixed seed each delay is a fixed fraction of the amount, so doubling the amount
        // doubles every start, and starts stay in 0..amount, never reaching it.
        EXPECT_NEAR (doubled[i].start, 2 * a[i].start, 1e-12);
        EXPECT_GE (a[i].start, 0.0);
        EXPECT_LT (a[i].start, 0.5);
    }
    EXPECT_NE (a[0].start, other[0].start);
}

TEST (StrumTimings, TooLittleToStrumChangesNothing)
{
    const std::vector<StrumTarget> two { { 1, 60, 0, 1 }, { 2, 64, 0, 1 } };
    // An amount of 0.0009, or a single target, gives no timings at all.
    EXPECT_TRUE (computeStrum (two, 0.0009, 0, true, {}, 42).empty());
    EXPECT_TRUE (computeStrum ({ { 1, 60, 0, 1 } }, 0.5, 0, true, {}, 42).empty());

    NoteStore store;
    const int a = storeEdit (store).createNote (60, 1, 1), b = storeEdit (store).createNote (64, 1, 1);
    const auto notes = store.copyNotes();
    // The version is read first so the two applies below, with an empty selection and with a
    // one-note selection, can be shown to leave the store untouched.
    const auto version = store.getVersion();
    {
        auto edit = storeEdit (store);
        applyStrum (edit, notes, {}, 0.5, 0, true, {}, 42);
        applyStrum (edit, notes, { a }, 0.5, 0, true, {}, 42);
    }
    EXPECT_EQ (store.getVersion(), version);

    // Only the selected notes move, through the store.
    const int c = storeEdit (store).createNote (67, 1, 1);
    const auto withC = store.copyNotes();
    {
        auto edit = storeEdit (store);
        // b is not selected, so the up strum orders a (60) and c (67): a stays at 1, while c moves
        // the full 0.5 to 1.5 and, with keepEnd, shrinks to 0.5 to end at beat 2.
        applyStrum (edit, withC, { a, c }, 0.5, 0, true, {}, 42);
    }
    EXPECT_DOUBLE_EQ (store.findNote (a)->startBeat, 1.0);
    EXPECT_DOUBLE_EQ (store.findNote (b)->startBeat, 1.0);
    EXPECT_DOUBLE_EQ (store.findNote (c)->startBeat, 1.5);
    EXPECT_DOUBLE_EQ (store.findNote (c)->lengthBeats, 0.5);
    EXPECT_EQ (store.getUndoStepCount(), 0u) << "the callers push the undo step";
}
