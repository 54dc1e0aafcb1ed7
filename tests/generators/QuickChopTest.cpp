#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/QuickChop.h"

namespace
{
PitchPoint pt (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

QuickChopSettings withSpeed (std::vector<PitchPoint> speed, int slices)
{
    QuickChopSettings s;
    s.speedCurve = std::move (speed);
    s.slices = slices;
    return s;
}

struct BoundaryCase
{
    std::string name;
    std::vector<PitchPoint> speed;
    int slices;
    std::vector<double> expected; // empty: nothing is cut
    double tolerance;
};
} // namespace

TEST (QuickChop, BoundariesFollowTheSpeedCurve)
{
    const std::vector<BoundaryCase> cases {
        { "no curve: equal slices", {}, 4, { 0.0, 0.25, 0.5, 0.75, 1.0 }, 1e-9 },
        { "one point: speed 1 everywhere", { pt (0.5, 0.2) }, 4, { 0.0, 0.25, 0.5, 0.75, 1.0 }, 1e-9 },
        { "one slice", {}, 1, { 0.0, 1.0 }, 1e-9 },
        // Outside the points the value is clamped to 0..1, between them to
        // 0.05..4: 1 before 0.25 and after 0.75, 4 in between.
        { "fast middle", { pt (0.25, 8.0), pt (0.75, 8.0) }, 5, { 0.0, 0.3125, 0.4375, 0.5625, 0.6875, 1.0 }, 1e-9 },
        // 0 before the first point counts as standing still; the segment's
        // own 0 is lifted to 0.05, so the whole first half is one slice.
        { "still before the first point", { pt (0.5, 0.0), pt (1.0, 0.0) }, 2, { 0.0, 0.75, 1.0 }, 1e-9 },
        // A rising speed cuts the end finer: half the sum of max(s, 0.05)
        // is reached at s = sqrt(0.49875).
        { "rising ramp", { pt (0.0, 0.0), pt (1.0, 1.0) }, 2, { 0.0, 0.70622, 1.0 }, 2e-3 },
        // Every sample lies before the first point, at 0 or below.
        { "standing still throughout", { pt (0.999, -1.0), pt (1.0, 0.0) }, 4, {}, 0.0 },
        { "no slices asked for", {}, 0, {}, 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto bounds = quickChopBoundaries (withSpeed (c.speed, c.slices));
        ASSERT_EQ (bounds.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < bounds.size(); ++i)
            EXPECT_NEAR (bounds[i], c.expected[i], c.tolerance) << c.name << " boundary " << i;
    }
}

TEST (QuickChop, SpeedBetweenPointsIsLiftedButNotAtTheEnds)
{
    const std::vector<PitchPoint> curve { pt (0.2, -3.0), pt (0.6, 0.0), pt (0.60005, 9.0), pt (0.8, 9.0) };
    EXPECT_DOUBLE_EQ (quickChopSpeedAt (curve, 0.1), 0.0);   // before the first point
    EXPECT_DOUBLE_EQ (quickChopSpeedAt (curve, 0.4), 0.05);  // between, lifted
    EXPECT_DOUBLE_EQ (quickChopSpeedAt (curve, 0.60002), 0.0); // a segment too short to divide by
    EXPECT_DOUBLE_EQ (quickChopSpeedAt (curve, 0.7), 4.0);   // between, capped
    EXPECT_DOUBLE_EQ (quickChopSpeedAt (curve, 0.9), 1.0);   // after the last point
}

TEST (QuickChop, SlicesCutTheNoteAndItsPitchCurve)
{
    NoteData note;
    note.noteNumber = 62;
    note.startBeat = 2.0;
    note.lengthBeats = 4.0;
    note.velocity = 90;
    note.pitchPoints = { pt (0.0, 0.0), pt (0.25, 1.0), pt (0.5, 2.0), pt (1.0, 0.0) };
    note.pressurePoints = { pt (0.0, 0.9), pt (1.0, 0.9) };
    note.hasColour = true;
    note.colA = 0xff112233;
    note.ghosted = true;
    note.lineW = 3.0f;
    note.hasChop = true;

    QuickChopSettings s;
    s.slices = 2;
    const auto slices = quickChopSlices (note, { 0.0, 0.5, 1.0 }, s);
    ASSERT_EQ (slices.size(), 2u);
    const auto& first = slices[0];
    const auto& second = slices[1];
    EXPECT_DOUBLE_EQ (first.startBeat, 2.0);
    EXPECT_NEAR (first.lengthBeats, 1.8, 1e-12) << "90 % of its half of the note";
    EXPECT_DOUBLE_EQ (second.startBeat, 4.0);
    EXPECT_EQ (first.noteNumber, 62);
    EXPECT_EQ (first.velocity, 90);
    EXPECT_TRUE (first.ghosted);
    EXPECT_TRUE (first.hasColour);
    EXPECT_EQ (first.colA, 0xff112233u);
    EXPECT_FLOAT_EQ (first.lineW, 3.0f);
    EXPECT_FALSE (first.hasChop);
    EXPECT_TRUE (first.pressurePoints.empty());

    // The slice sounds over 0..0.45 of the parent: its own start, the inner
    // point at 0.25, and the parent's value where it stops.
    ASSERT_EQ (first.pitchPoints.size(), 3u);
    EXPECT_DOUBLE_EQ (first.pitchPoints[0].v, 0.0);
    EXPECT_NEAR (first.pitchPoints[1].t, 0.25 / 0.45, 1e-12);
    EXPECT_DOUBLE_EQ (first.pitchPoints[1].v, 1.0);
    EXPECT_DOUBLE_EQ (first.pitchPoints[2].t, 1.0);
    EXPECT_NEAR (first.pitchPoints[2].v, 1.8, 1e-9);
    // The point at 0.5 is the second slice's start, not an inner point.
    ASSERT_EQ (second.pitchPoints.size(), 2u);
    EXPECT_NEAR (second.pitchPoints[0].v, 2.0, 1e-9);
    EXPECT_NEAR (second.pitchPoints[1].v, 0.2, 1e-9);

    note.pitchPoints.clear();
    EXPECT_TRUE (quickChopSlices (note, { 0.0, 1.0 }, s).front().pitchPoints.empty());
}

TEST (QuickChop, GapAndVelocityCurves)
{
    NoteData note;
    note.lengthBeats = 1.0;
    note.velocity = 101;
    struct Case
    {
        const char* name;
        std::vector<PitchPoint> gapCurve, velocityCurve;
        double gap, length;
        int velocity;
    };
    const std::vector<Case> cases {
        { "a one-point gap curve is ignored", { pt (0.0, 0.0) }, {}, 0.1, 0.45, 101 },
        { "a gap curve at 0 closes the gap", { pt (0.0, 0.0), pt (1.0, 0.0) }, {}, 0.1, 0.5, 101 },
        { "a one-point velocity curve scales", {}, { pt (0.0, 0.5) }, 0.1, 0.45, 51 }, // 50.5 rounds away from zero
        { "velocity never falls below 1", {}, { pt (0.0, 0.0), pt (1.0, 0.0) }, 0.1, 0.45, 1 },
        { "a slice never sounds under 1 % of the note", {}, {}, 0.99, 0.01, 101 },
    };
    for (const auto& c : cases)
    {
        QuickChopSettings s;
        s.gap = c.gap;
        s.gapCurve = c.gapCurve;
        s.velocityCurve = c.velocityCurve;
        const auto slices = quickChopSlices (note, { 0.0, 0.5, 1.0 }, s);
        ASSERT_EQ (slices.size(), 2u) << c.name;
        EXPECT_NEAR (slices[0].lengthBeats, c.length, 1e-12) << c.name;
        EXPECT_EQ (slices[0].velocity, c.velocity) << c.name;
    }
}
