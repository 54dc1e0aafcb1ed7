/*
 * Checks the unison generator. computeUnisonOffsets spaces detune offsets evenly from -detune to
 * +detune, and makeUnisonVoices makes one copy of the note per offset. Each copy's pitch curve
 * moves by its offset scaled by a depth curve. The tests cover the spacing, the voice counts and
 * detunes that give no voices, a flat depth, empty note curves that take the depth's shape, and
 * how depth points merge with the note's own points.
 */
#include <gtest/gtest.h>

#include "generators/UnisonVoices.h"

namespace
{
PitchPoint pt (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Fixed id, pitch, start and length let tests check that every voice keeps them.
NoteData noteWithCurve (std::vector<PitchPoint> curve)
{
    NoteData n;
    n.id = 7;
    n.noteNumber = 60;
    n.startBeat = 2.0;
    n.lengthBeats = 1.5;
    n.pitchPoints = std::move (curve);
    return n;
}

// Depth 1 everywhere, so each voice moves by its plain offset.
const std::vector<PitchPoint> flatDepth { pt (0.0, 1.0), pt (1.0, 1.0) };

void expectCurve (const std::vector<PitchPoint>& actual, const std::vector<std::pair<double, double>>& expected,
                  const char* what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (actual[i].t, expected[i].first, 1e-12) << what << " point " << i;
        EXPECT_NEAR (actual[i].v, expected[i].second, 1e-12) << what << " point " << i;
    }
}
} // namespace

TEST (UnisonVoices, OffsetsSpreadEvenlyWithACentreVoiceOnlyForOddCounts)
{
    struct Case { int voices; double detune; std::vector<double> offsets; };
    // Offsets step by 2 × detune / (voices - 1), so four voices at detune 3 step by 2 from -3 to
    // 3. Only odd counts put a voice at 0, and fewer than two voices give none.
    const Case cases[] {
        { 0, 2.0, {} },
        { 1, 2.0, {} },
        { 2, 1.0, { -1.0, 1.0 } },
        { 3, 2.0, { -2.0, 0.0, 2.0 } },
        { 4, 3.0, { -3.0, -1.0, 1.0, 3.0 } },
        { 5, 2.0, { -2.0, -1.0, 0.0, 1.0, 2.0 } },
        { 9, 4.0, { -4.0, -3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0, 4.0 } },
    };
    for (const auto& c : cases)
    {
        const auto offsets = computeUnisonOffsets (c.voices, c.detune);
        ASSERT_EQ (offsets.size(), c.offsets.size()) << c.voices << " voices";
        for (size_t i = 0; i < offsets.size(); ++i)
            EXPECT_NEAR (offsets[i], c.offsets[i], 1e-12) << c.voices << " voices, voice " << i;
    }
}

TEST (UnisonVoices, NoVoicesBelowTwoOrWithoutADetuneThatMatters)
{
    const auto note = noteWithCurve ({});
    EXPECT_TRUE (makeUnisonVoices (note, 3, 0.0, flatDepth).empty());
    // 0.00009 gives nothing while 0.0001 gives two voices, so the detune cut-off lies between
    // them.
    EXPECT_TRUE (makeUnisonVoices (note, 3, 0.00009, flatDepth).empty());
    EXPECT_TRUE (makeUnisonVoices (note, 1, 2.0, flatDepth).empty());
    EXPECT_EQ (makeUnisonVoices (note, 2, 0.0001, flatDepth).size(), 2u);
}

TEST (UnisonVoices, FlatDepthMovesTheWholeCurveAndKeepsTheRestOfTheNote)
{
    auto note = noteWithCurve ({ pt (0.0, 0.0), pt (1.0, 0.0) });
    PitchLfo lfo;
    lfo.p0 = 0.5;
    lfo.p1 = 0.25;
    lfo.GP = { pt (0.2, 1.0) };
    note.pitchLfos = { lfo };

    const auto voices = makeUnisonVoices (note, 3, 2.0, flatDepth);
    ASSERT_EQ (voices.size(), 3u);
    // The depth curve's own end points lie outside 0.001..0.999: none inserted.
    expectCurve (voices[0].pitchPoints, { { 0.0, -2.0 }, { 1.0, -2.0 } }, "low");
    expectCurve (voices[1].pitchPoints, { { 0.0, 0.0 }, { 1.0, 0.0 } }, "centre");
    expectCurve (voices[2].pitchPoints, { { 0.0, 2.0 }, { 1.0, 2.0 } }, "high");
    for (const auto& v : voices)
    {
        EXPECT_EQ (v.id, 7);
        EXPECT_EQ (v.noteNumber, 60);
        EXPECT_DOUBLE_EQ (v.startBeat, 2.0);
        EXPECT_DOUBLE_EQ (v.lengthBeats, 1.5);
    }
    // LFOs move by the plain offset, whatever the depth.
    EXPECT_DOUBLE_EQ (voices[0].pitchLfos[0].p0, -1.5);
    EXPECT_DOUBLE_EQ (voices[0].pitchLfos[0].p1, -1.75);
    EXPECT_DOUBLE_EQ (voices[0].pitchLfos[0].GP[0].v, -1.0);
    EXPECT_DOUBLE_EQ (voices[1].pitchLfos[0].p0, 0.5);
}

TEST (UnisonVoices, EmptyCurvesTakeTheDepthShapeAndTheCentreVoiceStaysFlat)
{
    auto depth = std::vector<PitchPoint> { pt (0.0, 0.0), pt (0.5, 1.5), pt (1.0, 0.5) };
    depth[1].hix = -0.1;
    depth[1].hiy = 0.25;
    depth[1].hox = 0.1;
    depth[1].hoy = -0.5;
    depth[1].broken = true;

    const auto voices = makeUnisonVoices (noteWithCurve ({}), 3, 2.0, depth);
    ASSERT_EQ (voices.size(), 3u);
    // Depth values are clamped to 0..1 before scaling.
    expectCurve (voices[2].pitchPoints, { { 0.0, 0.0 }, { 0.5, 2.0 }, { 1.0, 1.0 } }, "high");
    // Handle x stays as it was, while handle heights scale with the offset: 0.25 × 2 = 0.5 and
    // -0.5 × 2 = -1.0; the broken flag is copied.
    const auto& shaped = voices[2].pitchPoints[1];
    EXPECT_DOUBLE_EQ (shaped.hix, -0.1);
    EXPECT_DOUBLE_EQ (shaped.hox, 0.1);
    EXPECT_DOUBLE_EQ (shaped.hiy, 0.5);
    EXPECT_DOUBLE_EQ (shaped.hoy, -1.0);
    EXPECT_TRUE (shaped.broken);
    EXPECT_FALSE (voices[2].pitchPoints[0].hasHandles());
    // The low voice mirrors the high one; the centre voice, with offset 0, gets a flat two-point
    // curve rather than the depth's three points.
    expectCurve (voices[0].pitchPoints, { { 0.0, 0.0 }, { 0.5, -2.0 }, { 1.0, -1.0 } }, "low");
    expectCurve (voices[1].pitchPoints, { { 0.0, 0.0 }, { 1.0, 0.0 } }, "centre");
}

TEST (UnisonVoices, DepthPointsGoBetweenTheNotesOwnPointsUnlessOneIsClose)
{
    const std::vector<PitchPoint> swell { pt (0.0, 0.0), pt (0.5, 1.0), pt (1.0, 0.0) };

    // A rising curve: the ends get no detune (depth 0 there); the depth's
    // middle point goes in on top of the curve's own value at 0.5.
    const auto rising = makeUnisonVoices (noteWithCurve ({ pt (0.0, 0.0), pt (1.0, 1.0) }), 2, 2.0, swell);
    ASSERT_EQ (rising.size(), 2u);
    // Two voices at detune 2 give offsets -2 and 2. At 0.5 the curve reads 0.5 and the depth 1, so
    // the high voice gets 0.5 + 2 × 1 = 2.5, while the ends read depth 0 and keep 0 and 1.
    expectCurve (rising[1].pitchPoints, { { 0.0, 0.0 }, { 0.5, 2.5 }, { 1.0, 1.0 } }, "inserted");

    // An own point at 0.503 is within 0.005 of the depth point: it is raised
    // by the depth read there, and no point is added.
    const auto near = makeUnisonVoices (noteWithCurve ({ pt (0.0, 0.0), pt (0.503, 1.0), pt (1.0, 0.0) }), 2, 2.0, swell);
    ASSERT_EQ (near[1].pitchPoints.size(), 3u);
    EXPECT_NEAR (near[1].pitchPoints[1].t, 0.503, 1e-12);
    // At 0.503 the depth lies on the segment from (0.5, 1) to (1, 0), which gives 1 - 0.003 / 0.5
    // = 0.994. The high voice adds 2 × 0.994 to the point's value of 1, and the low voice
    // subtracts it.
    EXPECT_NEAR (near[1].pitchPoints[1].v, 1.0 + 2.0 * (1.0 - 0.003 / 0.5), 1e-9);
    EXPECT_NEAR (near[0].pitchPoints[1].v, 1.0 - 2.0 * (1.0 - 0.003 / 0.5), 1e-9);
}
