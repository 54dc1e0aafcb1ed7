/*
 * Tests fitBrushStroke, which turns freehand samples of beat and pitch into one note: a note
 * number, a start and length passed through the given snap, and pitch points whose t runs from 0
 * to 1 across the note and whose v is the offset from the note number. The cases cover a flat
 * stroke, a bent stroke drawn backwards, and a stroke of one instant above the pitch range.
 * curveAt reads the fitted curve back at a fraction, so a bent fit can be compared with the
 * stroke.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "generators/BrushStrokeFit.h"
#include "generators/CurveSimplification.h"

namespace
{
// Leaves beats unrounded, so start and length come straight from the stroke.
double noSnap (double beat) { return beat; }

// The fitted curve's pitch at note fraction x, from the segment holding it.
double curveAt (const std::vector<PitchPoint>& points, double x)
{
    for (size_t j = 0; j + 1 < points.size(); ++j)
    {
        const auto& a = points[j];
        const auto& b = points[j + 1];
        if (x < a.t || x > b.t)
            continue;
        std::vector<CurveSample> one { { x, 0.0 } };
        return bezierSegmentMaxError (one, 0, 0, a, b); // distance from 0 is the value itself
    }
    // NAN when x lies in no segment, so EXPECT_NEAR fails instead of passing.
    return NAN;
}
} // namespace

TEST (BrushStrokeFit, AFlatStrokeBecomesAStraightNoteOverTheStrokesSpan)
{
    std::vector<BrushSample> stroke;
    for (int i = 0; i <= 40; ++i)
        stroke.push_back ({ 2.3 + 0.1 * i, 61.6 });
    // The stroke spans 2.3 to 6.3; snapped to quarters these become 2.25 and 6.25, a length of
    // 4.0, and pitch 61.6 rounds to 62 with an offset of −0.4.
    const auto note = fitBrushStroke (stroke, [] (double beat) { return std::round (beat * 4.0) / 4.0; });
    EXPECT_EQ (note.noteNumber, 62);
    EXPECT_DOUBLE_EQ (note.start, 2.25);
    EXPECT_NEAR (note.length, 4.0, 1e-9);
    ASSERT_EQ (note.points.size(), 2u);
    EXPECT_DOUBLE_EQ (note.points.front().t, 0.0);
    EXPECT_DOUBLE_EQ (note.points.back().t, 1.0);
    EXPECT_NEAR (note.points.front().v, -0.4, 1e-9);
}

TEST (BrushStrokeFit, ABentStrokeGetsSmoothPointsThatFollowItClosely)
{
    // Drawn backwards and out of order: the fit sorts by beat.
    std::vector<BrushSample> stroke;
    for (int i = 200; i >= 0; --i)
    {
        const auto x = i / 200.0;
        stroke.push_back ({ 1.0 + 2.0 * x, 60.0 + 2.0 * std::sin (x * 3.14159) });
    }
    const auto note = fitBrushStroke (stroke, noSnap);
    // The fit lands on 61, so the expected offset at x is 2 sin(πx) − 1; absolute values are
    // compared because curveAt returns a distance.
    EXPECT_EQ (note.noteNumber, 61);
    ASSERT_GE (note.points.size(), 3u);
    EXPECT_EQ (note.points.front().hix, 0.0);
    EXPECT_EQ (note.points.front().hiy, 0.0);
    EXPECT_EQ (note.points.back().hox, 0.0);
    EXPECT_EQ (note.points.back().hoy, 0.0);
    for (size_t j = 1; j < note.points.size(); ++j)
        EXPECT_LT (note.points[j - 1].t, note.points[j].t);
    for (const auto x : { 0.1, 0.25, 0.5, 0.75, 0.9 })
        EXPECT_NEAR (std::abs (curveAt (note.points, x)), std::abs (2.0 * std::sin (x * 3.14159) - 1.0), 0.15) << x;
}

TEST (BrushStrokeFit, AStrokeOfOneInstantKeepsAQuarterBeatAndPitchesStayInRange)
{
    // Both samples lie at beat −1 and above 127: the start is held at 0, the length falls back to
    // a quarter beat, the note is clamped to 127, and the points need only stay ordered, finite
    // and within 0 to 1.
    const auto note = fitBrushStroke ({ { -1.0, 130.2 }, { -1.0, 131.0 } }, noSnap);
    EXPECT_EQ (note.noteNumber, 127);
    EXPECT_DOUBLE_EQ (note.start, 0.0);
    EXPECT_DOUBLE_EQ (note.length, 0.25);
    ASSERT_GE (note.points.size(), 2u);
    for (size_t j = 0; j < note.points.size(); ++j)
    {
        EXPECT_TRUE (note.points[j].t >= 0.0 && note.points[j].t <= 1.0);
        EXPECT_TRUE (std::isfinite (note.points[j].v));
        if (j > 0)
        {
            EXPECT_LE (note.points[j - 1].t, note.points[j].t);
        }
    }
}
