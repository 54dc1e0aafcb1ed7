/*
 * Checks placeRamp, which writes a pitch ramp of a given shape and time into a note's pitch curve,
 * either inside the note at its start or end or as extra time before or after it. It returns the
 * new points with the note's start and length, which move only when the ramp extends the note. One
 * table drives all four placements through a single call, the handle test separates the two
 * amplitude arguments, and calls with nothing to place must return no value. The last test pins
 * unitHash and rampDepthFactor to fixed reference values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generators/RampPlacement.h"
#include "generators/UnitHash.h"

namespace
{
// Handles default to zero, so most expected points are plain (t, v) pairs.
PitchPoint pt (double t, double v, double hix = 0, double hiy = 0, double hox = 0, double hoy = 0)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    p.hix = hix;
    p.hiy = hiy;
    p.hox = hox;
    p.hoy = hoy;
    return p;
}

const std::vector<PitchPoint> rising { pt (0, -1), pt (1, 0) };
const std::vector<PitchPoint> falling { pt (0, 0), pt (1, -1) }; // the rising line mirrored for the end

// Checks every field to 1e-12 and the broken flag exactly, so a changed handle or an extra point
// fails with the case name and point index.
void expectPoints (const std::vector<PitchPoint>& actual, const std::vector<PitchPoint>& expected, const std::string& name)
{
    ASSERT_EQ (actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& a = actual[i];
        const auto& e = expected[i];
        EXPECT_NEAR (a.t, e.t, 1e-12) << name << " point " << i;
        EXPECT_NEAR (a.v, e.v, 1e-12) << name << " point " << i;
        EXPECT_NEAR (a.hix, e.hix, 1e-12) << name << " point " << i;
        EXPECT_NEAR (a.hiy, e.hiy, 1e-12) << name << " point " << i;
        EXPECT_NEAR (a.hox, e.hox, 1e-12) << name << " point " << i;
        EXPECT_NEAR (a.hoy, e.hoy, 1e-12) << name << " point " << i;
        EXPECT_EQ (a.broken, e.broken) << name << " point " << i;
    }
}
} // namespace

TEST (RampPlacement, TheFourPlacementsTable)
{
    struct Case
    {
        std::string name;
        std::vector<PitchPoint> curve;
        double start, length, time;
        bool atEnd, extend;
        std::vector<PitchPoint> shape;
        std::vector<PitchPoint> points;
        double newStart, newLength;
    };
    // In the "before" case, a 0.5-beat ramp extends a 1-beat note to 1.5 beats, so the old start
    // sits at 0.5 / 1.5 of the new length.
    const double third = 1.0 / 3.0;
    // Worked example for "start, joint margin": 0.5 of a 2-beat note gives the shape a span of
    // 0..0.25, and the curve reads 2 at the joint, so the shape's -1 lands at 2 - 3.5 = -1.5. In
    // "after", a 1-beat ramp doubles the length, so old times halve and handle x halves with them
    // (0.1 to 0.05) while handle y stays.
    const std::vector<Case> cases {
        // Inside, at the start: the ramp runs into the curve's value at the
        // joint; old points within 0.005 past the joint give way.
        { "start, bare note", {}, 0, 1, 0.25, false, false, rising,
          { pt (0, -3.5), pt (0.25, 0), pt (1, 0) }, 0, 1 },
        { "start, ramp longer than the note", {}, 0, 0.25, 1, false, false, rising,
          { pt (0, -3.5), pt (1, 0) }, 0, 0.25 },
        { "start, joint margin", { pt (0, 0), pt (0.25, 2), pt (0.254, 5), pt (0.6, 1), pt (1, 1) }, 1, 2, 0.5, false, false, rising,
          { pt (0, -1.5), pt (0.25, 2), pt (0.6, 1), pt (1, 1) }, 1, 2 },
        // Inside, at the end.
        { "end, joint margin", { pt (0, 1), pt (0.74, 3), pt (0.748, 9), pt (0.75, 5), pt (1, 2) }, 0, 2, 0.5, true, false, falling,
          { pt (0, 1), pt (0.74, 3), pt (0.75, 5), pt (1, 1.5) }, 0, 2 },
        { "end, a start point in front", { pt (0.5, 2), pt (1, 2) }, 0, 1, 0.25, true, false, falling,
          { pt (0, 0), pt (0.5, 2), pt (0.75, 2), pt (1, -1.5) }, 0, 1 },
        // Added after the note: the hold point stays ahead of the ramp's
        // first point at the same t.
        { "after", { pt (0, 0), pt (0.5, 2, 0, 0, 0.1, 0.4), pt (1, 1) }, 3, 1, 1, true, true, rising,
          { pt (0, 0), pt (0.25, 2, 0, 0, 0.05, 0.4), pt (0.5, 1), pt (0.5, 1), pt (0.5, -2.5), pt (1, 1) }, 3, 2 },
        { "after, bare note", {}, 0, 1, 1, true, true, rising,
          { pt (0, 0), pt (0.5, 0), pt (0.5, -3.5), pt (1, 0) }, 0, 2 },
        // Added before the note: it starts earlier by the ramp time.
        { "before", { pt (0, 1), pt (1, 3, -0.3, 0.2) }, 2, 1, 0.5, false, true, rising,
          { pt (0, -2.5), pt (third, 1), pt (third, 1), pt (1, 3, -0.2, 0.2) }, 1.5, 1.5 },
    };
    for (const auto& c : cases)
    {
        // Both amplitudes are 3.5 here; the handle test is where they differ.
        const auto placed = placeRamp (c.curve, c.start, c.length, c.shape, 3.5, 3.5, { c.time, c.atEnd, c.extend });
        ASSERT_TRUE (placed.has_value()) << c.name;
        expectPoints (placed->points, c.points, c.name);
        EXPECT_DOUBLE_EQ (placed->start, c.newStart) << c.name;
        EXPECT_DOUBLE_EQ (placed->length, c.newLength) << c.name;
    }
}

TEST (RampPlacement, HandlesScaleByTheRampsShareAndTheirOwnAmplitude)
{
    const std::vector<PitchPoint> shape { pt (0, -1, 0, 0, 0.3, 0.5), pt (1, 0, -0.3, -0.5, 0, 0) };
    // A 0.5-beat ramp on a 2-beat note has a share of 0.25, so handle x 0.3 becomes 0.075, values
    // scale by the first amplitude (-1 to -2) and handle heights by the second (0.5 to 1.5).
    const auto placed = placeRamp ({}, 0, 2, shape, 2.0, 3.0, { 0.5, false, false });
    ASSERT_TRUE (placed.has_value());
    expectPoints (placed->points, { pt (0, -2, 0, 0, 0.075, 1.5), pt (0.25, 0, -0.075, -1.5, 0, 0), pt (1, 0) }, "handles");
}

TEST (RampPlacement, NothingToPlaceLeavesTheNoteAlone)
{
    // Each of these yields no value: a 0.0005-beat note, an extension of zero time, and an empty
    // shape.
    EXPECT_FALSE (placeRamp ({}, 0, 0.0005, rising, 3.5, 3.5, { 0.25, false, false }).has_value());
    EXPECT_FALSE (placeRamp ({}, 0, 1, rising, 3.5, 3.5, { 0.0, false, true }).has_value());
    EXPECT_FALSE (placeRamp ({}, 0, 1, {}, 3.5, 3.5, { 0.25, true, false }).has_value());
}

TEST (RampPlacement, UnitHashAndTheDepthFactor)
{
    // Reference values of the mix, worked out apart from this code.
    EXPECT_DOUBLE_EQ (unitHash (0), 0.0);
    // Factors are compared by EXPECT_DOUBLE_EQ against fixed values, so any change to the mix
    // shows here; key 0 with seed 0 gives 0.
    struct Case { std::uint32_t key, seed; double factor; };
    const Case cases[] {
        { 0, 0, 0.0 }, { 1, 0, 0.8807507438773174 }, { 2, 0, 0.6224460212100404 }, { 7, 0, 0.14851606012054627 },
        { 0, 42, 0.7928130006866559 }, { 1, 42, 0.6789501792935073 }, { 3, 12345, 0.09797817959868772 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (rampDepthFactor (c.key, c.seed), c.factor) << c.key << " / " << c.seed;
}
