#include <gtest/gtest.h>

#include "generators/ChopSliceComputation.h"
#include "generators/GeneratorCurves.h"
#include "generators/RhythmFiles.h"

namespace
{
std::vector<PitchPoint> flatSpeed (double v)
{
    auto curve = makeFlatEnvelope();
    for (auto& p : curve)
        p.v = v;
    return curve;
}

std::vector<RhythmPattern> builtIns()
{
    std::vector<RhythmPattern> patterns;
    for (const auto& entry : computedBuiltInRhythms())
        patterns.push_back (entry.second);
    return patterns;
}

constexpr int quarterIndex = 2;
constexpr int sixteenthsIndex = 1;

ChopSliceRequest rhythmRequest (int index, double rate)
{
    ChopSliceRequest request;
    request.mode = 1;
    request.rhythmIndex = index;
    request.rate = rate;
    request.speedCurve = flatSpeed (1.0);
    return request;
}

// Evenly spaced hits filling a 4-beat pattern.
RhythmPattern denseRhythm (int steps, double hitLength)
{
    RhythmPattern pattern;
    for (int i = 0; i < steps; ++i)
        pattern.steps.push_back ({ 4.0 * i / steps, 4.0 * i / steps + hitLength });
    return pattern;
}

void expectRanges (const std::vector<ChopRange>& actual, const std::vector<ChopRange>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].s, expected[i].s, 1e-9) << i;
        EXPECT_NEAR (actual[i].e, expected[i].e, 1e-9) << i;
    }
}
} // namespace

TEST (ChopSlices, EqualCurveSlicesSitJustBelowTheExactBoundaries)
{
    for (double speed : { 1.0, 0.0 })  // a zero speed clamps to 0.05 everywhere
    {
        ChopSliceRequest request;
        request.speedCurve = flatSpeed (speed);
        const auto bounds = computeCurveSlices (request, {});
        ASSERT_EQ (bounds.size(), 5u);
        EXPECT_EQ (bounds[0], 0.0);
        for (int c = 1; c <= 4; ++c)
        {
            EXPECT_NEAR (bounds[(size_t) c], 0.25 * c, 1e-9);
            if (speed == 1.0)  // exact sums: only the lookup's 1e-12 term remains
            {
                EXPECT_LT (bounds[(size_t) c], 0.25 * c);
            }
        }
    }
}

TEST (ChopSlices, CurveSlicesShortenWhereTheSpeedIsHigh)
{
    ChopSliceRequest request;
    PitchPoint a, b, c, d;
    a = { 0.0, 1.0 };
    b = { 0.5, 1.0 };
    c = { 0.5001, 3.0 };
    d = { 1.0, 3.0 };
    request.speedCurve = { a, b, c, d };
    request.sliceCount = 4.9;  // truncated to 4

    // Speed 1 then 3: a total of 2, half of it in the first half of the note.
    const auto bounds = computeCurveSlices (request, {});
    ASSERT_EQ (bounds.size(), 5u);
    EXPECT_NEAR (bounds[1], 0.5, 1e-9);
    EXPECT_NEAR (bounds[2], 0.5 + 0.5 / 3.0, 1e-9);
    EXPECT_NEAR (bounds[3], 0.5 + 1.0 / 3.0, 1e-9);

    request.sliceCount = 1.9;
    EXPECT_TRUE (computeCurveSlices (request, {}).empty());
}

TEST (ChopSlices, QuarterRhythmAtRateOneAndHalf)
{
    const auto rhythms = builtIns();
    expectRanges (computeRhythmSlices (rhythmRequest (quarterIndex, 1.0), rhythms),
                  { { 0, 0.2125 }, { 0.25, 0.4625 }, { 0.5, 0.7125 }, { 0.75, 0.9625 } });

    // Half a pass: the first two hits stretched over the whole note.
    expectRanges (computeRhythmSlices (rhythmRequest (quarterIndex, 0.5), rhythms),
                  { { 0, 0.425 }, { 0.5, 0.925 } });

    // As boundaries: 0, every start and end, then 1.
    auto request = rhythmRequest (quarterIndex, 1.0);
    const auto bounds = computeCurveSlices (request, rhythms);
    const double expected[] = { 0, 0, 0.2125, 0.25, 0.4625, 0.5, 0.7125, 0.75, 0.9625, 1 };
    ASSERT_EQ (bounds.size(), std::size (expected));
    for (size_t i = 0; i < bounds.size(); ++i)
        EXPECT_NEAR (bounds[i], expected[i], 1e-9) << i;
}

TEST (ChopSlices, APartialPassIsCutAtTheNotesEnd)
{
    const auto ranges = computeRhythmSlices (rhythmRequest (quarterIndex, 1.4), builtIns());
    // Four hits, then two of the second pass: the second crosses the end and
    // is shortened to it, the third would start past it.
    ASSERT_EQ (ranges.size(), 6u);
    EXPECT_NEAR (ranges[4].s, 1.0 / 1.4, 1e-9);
    EXPECT_NEAR (ranges[4].e, 1.2125 / 1.4, 1e-9);
    EXPECT_NEAR (ranges[5].s, 1.25 / 1.4, 1e-9);
    EXPECT_NEAR (ranges[5].e, 1.0, 1e-9);
}

TEST (ChopSlices, VisitCapStopsNewTilesOnly)
{
    auto rhythms = builtIns();
    EXPECT_EQ (computeRhythmSlices (rhythmRequest (sixteenthsIndex, 8.0), rhythms).size(), 128u);

    // 70 steps: 490 visited after seven tiles, so the eighth still runs.
    rhythms.push_back (denseRhythm (70, 0.04));
    EXPECT_EQ (computeRhythmSlices (rhythmRequest ((int) rhythms.size() - 1, 8.0), rhythms).size(), 560u);

    rhythms.push_back (denseRhythm (100, 0.036));
    EXPECT_EQ (computeRhythmSlices (rhythmRequest ((int) rhythms.size() - 1, 8.0), rhythms).size(), 500u);
}

TEST (ChopSlices, NothingToCut)
{
    const auto rhythms = builtIns();

    auto curveMode = rhythmRequest (quarterIndex, 1.0);
    curveMode.mode = 0;
    EXPECT_TRUE (computeRhythmSlices (curveMode, rhythms).empty());

    for (int index : { -1, (int) rhythms.size() })
    {
        EXPECT_TRUE (computeRhythmSlices (rhythmRequest (index, 1.0), rhythms).empty()) << index;
        EXPECT_TRUE (computeCurveSlices (rhythmRequest (index, 1.0), rhythms).empty()) << index;
    }

    std::vector<RhythmPattern> odd (2);
    odd[1].steps = { { 0, 1 } };
    odd[1].length = 0.0005;
    EXPECT_TRUE (computeRhythmSlices (rhythmRequest (0, 1.0), odd).empty());  // no steps
    EXPECT_TRUE (computeRhythmSlices (rhythmRequest (1, 1.0), odd).empty());  // no length

    // Too short to matter: ranges of 0.001 or less are left out.
    std::vector<RhythmPattern> tiny (1);
    tiny[0].steps = { { 0, 0.003 }, { 1, 2 } };
    const auto ranges = computeRhythmSlices (rhythmRequest (0, 1.0), tiny);
    ASSERT_EQ (ranges.size(), 1u);
    EXPECT_NEAR (ranges[0].s, 0.25, 1e-9);
}
