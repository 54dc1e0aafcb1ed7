#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pianoroll/view/CoverageProfile.h"

// A stroke of one straight piece (each dash of a dashed line) is built in
// one sweep of its own; it must give the same shape as the stroke's general
// path and as the definition: every point within the radius of the piece.
namespace
{
constexpr auto samples = CoverageProfile::samplesPerPixel;

float sampleX (const CoverageProfile& shape, int i)
{
    return (float) shape.getFirstColumn() + ((float) i + 0.5f) / (float) samples;
}

// The top and bottom of the points within `radius` of the piece at x, found
// by walking the piece in small steps; top > bottom where none is.
std::pair<float, float> spanAt (juce::Point<float> a, juce::Point<float> b, float radius, float x)
{
    auto top = 1.0e9f, bottom = -1.0e9f;
    constexpr int steps = 20000;
    for (int k = 0; k <= steps; ++k)
    {
        const auto p = a + (b - a) * ((float) k / (float) steps);
        const auto dx = x - p.x;
        if (std::abs (dx) > radius)
            continue;
        const auto h = std::sqrt (radius * radius - dx * dx);
        top = std::min (top, p.y - h);
        bottom = std::max (bottom, p.y + h);
    }
    return { top, bottom };
}
} // namespace

TEST (CoverageProfile, AStraightPieceIsEveryPointWithinTheRadius)
{
    struct Case
    {
        const char* what;
        juce::Point<float> a, b;
        float radius;
    };
    const Case cases[] = {
        { "flat", { 2.3f, 5.0f }, { 9.1f, 5.4f }, 0.5f },
        { "steep and rising", { 4.0f, 12.0f }, { 4.9f, 2.0f }, 0.5f },
        { "steep and falling", { 4.2f, 1.5f }, { 5.0f, 14.0f }, 0.5f },
        { "shorter than its width", { 6.0f, 6.0f }, { 6.3f, 6.2f }, 1.5f },
        { "thick and sloping", { 1.0f, 3.0f }, { 7.0f, 9.0f }, 2.5f },
    };
    for (const auto& c : cases)
    {
        CoverageProfile piece, general;
        piece.reset (c.a.x - c.radius, c.b.x + c.radius);
        general.reset (c.a.x - c.radius, c.b.x + c.radius);
        const juce::Point<float> ends[] { c.a, c.b };
        const juce::Point<float> withMiddle[] { c.a, (c.a + c.b) * 0.5f, c.b };
        piece.addStroke (ends, 2, c.radius);
        general.addStroke (withMiddle, 3, c.radius);

        ASSERT_EQ (piece.getNumSamples(), general.getNumSamples()) << c.what;
        int reached = 0;
        for (int i = 0; i < piece.getNumSamples(); ++i)
        {
            const auto [top, bottom] = spanAt (c.a, c.b, c.radius, sampleX (piece, i));
            const auto inside = top <= bottom;
            reached += inside ? 1 : 0;
            EXPECT_EQ (piece.topAt (i) <= piece.bottomAt (i), inside) << c.what << ", sample " << i;
            if (! inside)
                continue;
            EXPECT_NEAR (piece.topAt (i), top, 2.0e-3f) << c.what << ", top of sample " << i;
            EXPECT_NEAR (piece.bottomAt (i), bottom, 2.0e-3f) << c.what << ", bottom of sample " << i;
            EXPECT_NEAR (piece.topAt (i), general.topAt (i), 1.0e-4f) << c.what << ", as the general path, sample " << i;
            EXPECT_NEAR (piece.bottomAt (i), general.bottomAt (i), 1.0e-4f) << c.what << ", as the general path, sample " << i;
        }
        EXPECT_GT (reached, 0) << c.what;
        EXPECT_FLOAT_EQ (piece.getTop(), general.getTop()) << c.what;
        EXPECT_FLOAT_EQ (piece.getBottom(), general.getBottom()) << c.what;
    }
}
