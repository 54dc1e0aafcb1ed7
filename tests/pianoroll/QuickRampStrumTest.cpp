/*
 * Drives the quick-ramp and quick-strum commands against a real NoteStore and checks the curves
 * and start beats they leave, the undo steps they push and how repeats stack. A ramp curve is a
 * list of pitch points whose t runs from 0 at the note start to 1 at its end, so a 0.25-beat ramp
 * on a 2-beat note puts its joint at t 0.125. Strum results are compared with computeStrum run on
 * the same notes and seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/NoteStore.h"
#include "generators/RampPlacement.h"
#include "pianoroll/commands/QuickRamp.h"
#include "pianoroll/commands/QuickStrum.h"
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

// Pairs a store with the ramp settings that quickRamp reads, so a test can change ramp fields
// before each run.
struct Sketch
{
    NoteData note (int id) { return *store.findNote (id); }
    // A fresh copy of the notes is passed on each call, so a repeat sees what the previous run
    // wrote.
    void quickRamp (const std::set<int>& selection) { applyQuickRamp (store, store.copyNotes(), selection, ramp); }

    NoteStore store;
    RampSettings ramp;
};

// The size assert stops the check before any index is read when the counts differ.
void expectCurve (const std::vector<PitchPoint>& actual, const std::vector<PitchPoint>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].t, expected[i].t, 1e-9) << "point " << i;
        EXPECT_NEAR (actual[i].v, expected[i].v, 1e-9) << "point " << i;
    }
}
} // namespace

TEST (QuickRamp, FreshSettingsSlideUpIntoTheFirstQuarterBeatAsOneUndoStep)
{
    Sketch s;
    const int longNote = storeEdit (s.store).createNote (60, 0, 2);
    const int shortNote = storeEdit (s.store).createNote (64, 4, 0.125);
    const int other = storeEdit (s.store).createNote (67, 8, 1);
    s.quickRamp ({ longNote, shortNote });

    EXPECT_EQ (s.store.getUndoStepCount(), 1u);
    // The long note lasts 2 beats, so the quarter-beat ramp ends at t 0.125. The 0.125-beat note
    // is shorter than the ramp, so its curve runs from -3.5 at the start straight to 0 at the end.
    expectCurve (s.note (longNote).pitchPoints, { pt (0, -3.5), pt (0.125, 0), pt (1, 0) });
    expectCurve (s.note (shortNote).pitchPoints, { pt (0, -3.5), pt (1, 0) });
    EXPECT_TRUE (s.note (other).pitchPoints.empty());

    s.store.undo();
    EXPECT_TRUE (s.note (longNote).pitchPoints.empty());
    EXPECT_TRUE (s.note (shortNote).pitchPoints.empty());
}

TEST (QuickRamp, RepeatingStacksAsEachPlacementSays)
{
    struct Case { const char* name; bool atEnd, extend; };
    for (const auto c : { Case { "start", false, false }, Case { "end", true, false }, Case { "extend at start", false, true },
                          Case { "extend at end", true, true } })
    {
        Sketch s;
        const int id = storeEdit (s.store).createNote (60, 2, 1);
        s.ramp.atEnd = c.atEnd;
        s.ramp.extendMidi = c.extend;
        s.quickRamp ({ id });
        const auto once = s.note (id);
        s.quickRamp ({ id });
        const auto twice = s.note (id);
        EXPECT_EQ (s.store.getUndoStepCount(), 2u) << c.name;

        if (c.extend)
        {
            // Each run adds the ramp time again, in front or behind.
            EXPECT_DOUBLE_EQ (twice.lengthBeats, 1.5) << c.name;
            // Each extending run lengthens the 1-beat note by 0.25, so two runs give 1.5 beats. A
            // ramp at the start also moves the start from 2 back to 1.5.
            EXPECT_DOUBLE_EQ (twice.startBeat, c.atEnd ? 2.0 : 1.5) << c.name;
        }
        else if (c.atEnd)
        {
            // Each run starts from the pitch the last left at the joint.
            expectCurve (once.pitchPoints, { pt (0, 0), pt (0.75, -3.5), pt (1, 0) });
            // The first run leaves -3.5 at the joint, so the second run ends at -3.5 and dips to
            // -7 at t 0.75.
            expectCurve (twice.pitchPoints, { pt (0, 0), pt (0.75, -7), pt (1, -3.5) });
        }
        else
        {
            // The joint's pitch is unchanged, so the curve is rebuilt as it was.
            expectCurve (twice.pitchPoints, once.pitchPoints);
        }
    }
}

TEST (QuickRamp, RandomDepthFollowsTheNoteIdAlone)
{
    Sketch s;
    const int a = storeEdit (s.store).createNote (60, 0, 1);
    const int b = storeEdit (s.store).createNote (64, 0, 1);
    s.ramp.randomDepth = true;
    s.quickRamp ({ a, b });
    const double depthA = s.note (a).pitchPoints.front().v;
    // Each depth is the default -3.5 scaled by rampDepthFactor of that note's own id, so the two
    // notes differ.
    EXPECT_NEAR (depthA, -3.5 * rampDepthFactor ((std::uint32_t) a, 0), 1e-12);
    EXPECT_NEAR (s.note (b).pitchPoints.front().v, -3.5 * rampDepthFactor ((std::uint32_t) b, 0), 1e-12);
    EXPECT_NE (depthA, s.note (b).pitchPoints.front().v);

    s.store.undo();
    // Ramping a alone after the undo gives the same depth, so the other selected note does not
    // feed into it.
    s.quickRamp ({ a });
    EXPECT_DOUBLE_EQ (s.note (a).pitchPoints.front().v, depthA) << "alone, the same depth";
}

TEST (QuickRamp, AZeroTimeSkipsEveryNoteButStillPushesItsStep)
{
    Sketch s;
    const int id = storeEdit (s.store).createNote (60, 0, 1);
    storeEdit (s.store).setPitchPoints (id, { pt (0, 1), pt (1, 2) });
    // With a ramp time of 0 the existing curve stays as it was, yet one undo step is still pushed.
    s.ramp.time = 0.0;
    s.quickRamp ({ id });
    EXPECT_EQ (s.store.getUndoStepCount(), 1u);
    expectCurve (s.note (id).pitchPoints, { pt (0, 1), pt (1, 2) });

    s.quickRamp ({});
    EXPECT_EQ (s.store.getUndoStepCount(), 1u) << "no selection, no step";
}

TEST (QuickStrum, RandomDrawsAndKeepsANewSeedEachTime)
{
    NoteStore store;
    const int a = storeEdit (store).createNote (60, 0, 1), b = storeEdit (store).createNote (64, 0, 1), c = storeEdit (store).createNote (67, 0, 1);
    StrumSettings settings;
    // With direction 2 and keepEnd off, each apply writes a newly drawn seed back into settings.
    settings.direction = 2;
    settings.amount = 0.5;
    settings.keepEnd = false;

    std::set<int> seeds;
    for (int run = 0; run < 3; ++run)
    {
        // The snapshot is taken before applying, so the expected delays start from the pre-strum
        // beats, reading notes[0..2] as a, b and c.
        const auto notes = store.copyNotes();
        applyQuickStrum (store, notes, { a, b, c }, settings);
        seeds.insert (settings.seed);
        // The delays are those of the kept seed, from where the notes were.
        const auto expected = computeStrum ({ { a, 60, notes[0].startBeat, 1 }, { b, 64, notes[1].startBeat, 1 }, { c, 67, notes[2].startBeat, 1 } },
                                            0.5, 2, false, {}, settings.seed);
        for (const auto& t : expected)
            EXPECT_DOUBLE_EQ (store.findNote (t.id)->startBeat, t.start);
    }
    EXPECT_EQ (seeds.size(), 3u);
    EXPECT_EQ (store.getUndoStepCount(), 3u);

    settings.direction = 0;
    const int kept = settings.seed;
    applyQuickStrum (store, store.copyNotes(), { a, b, c }, settings);
    EXPECT_EQ (settings.seed, kept) << "Up keeps the seed";
}
