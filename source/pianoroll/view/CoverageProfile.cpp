#include "pianoroll/view/CoverageProfile.h"
#include "pianoroll/view/PixelRounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float nothingAbove = std::numeric_limits<float>::max();
constexpr float nothingBelow = std::numeric_limits<float>::lowest();
constexpr float flat = 1.0e-4f;

float halfChord (float radius, float dx) noexcept
{
    return std::sqrt (std::max (0.0f, radius * radius - dx * dx));
}
} // namespace

void CoverageProfile::reset (float left, float right)
{
    firstColumn = (int) std::floor (left) - 1;
    const auto lastColumn = (int) std::ceil (right) + 1;
    const auto samples = (size_t) std::max (0, lastColumn - firstColumn) * (size_t) samplesPerPixel;
    top.assign (samples, nothingAbove);
    bottom.assign (samples, nothingBelow);
    minTop = nothingAbove;
    maxBottom = nothingBelow;
}

float CoverageProfile::sampleX (int i) const noexcept
{
    return (float) firstColumn + ((float) i + 0.5f) / (float) samplesPerPixel;
}

int CoverageProfile::firstSampleFrom (float x) const noexcept
{
    const auto i = ceilToInt ((x - (float) firstColumn) * (float) samplesPerPixel - 0.5f);
    return std::max (0, i);
}

int CoverageProfile::lastSampleTo (float x) const noexcept
{
    const auto i = floorToInt ((x - (float) firstColumn) * (float) samplesPerPixel - 0.5f);
    return std::min ((int) top.size() - 1, i);
}

void CoverageProfile::include (int i, float t, float b) noexcept
{
    includeTop (i, t);
    includeBottom (i, b);
}

void CoverageProfile::includeTop (int i, float t) noexcept
{
    top[(size_t) i] = std::min (top[(size_t) i], t);
    minTop = std::min (minTop, t);
}

void CoverageProfile::includeBottom (int i, float b) noexcept
{
    bottom[(size_t) i] = std::max (bottom[(size_t) i], b);
    maxBottom = std::max (maxBottom, b);
}

void CoverageProfile::addDiscTop (juce::Point<float> c, float radius, float from, float to) noexcept
{
    const auto last = lastSampleTo (std::min (to, c.x + radius));
    for (auto i = firstSampleFrom (std::max (from, c.x - radius)); i <= last; ++i)
        includeTop (i, c.y - halfChord (radius, sampleX (i) - c.x));
}

void CoverageProfile::addDiscBottom (juce::Point<float> c, float radius, float from, float to) noexcept
{
    const auto last = lastSampleTo (std::min (to, c.x + radius));
    for (auto i = firstSampleFrom (std::max (from, c.x - radius)); i <= last; ++i)
        includeBottom (i, c.y + halfChord (radius, sampleX (i) - c.x));
}

// The straight sides of one segment's stroke; its x must increase. Each side
// is the segment moved by the radius across it, and covers the x range of
// that moved copy.
void CoverageProfile::addBand (juce::Point<float> a, juce::Point<float> b, float radius) noexcept
{
    const auto dx = b.x - a.x;
    const auto dy = b.y - a.y;
    const auto length = std::sqrt (dx * dx + dy * dy);
    const auto slope = dy / dx;
    const auto half = radius * length / dx;
    const auto shift = radius * dy / length;

    auto last = lastSampleTo (b.x + shift);
    for (auto i = firstSampleFrom (a.x + shift); i <= last; ++i)
        includeTop (i, a.y + slope * (sampleX (i) - a.x) - half);
    last = lastSampleTo (b.x - shift);
    for (auto i = firstSampleFrom (a.x - shift); i <= last; ++i)
        includeBottom (i, a.y + slope * (sampleX (i) - a.x) + half);
}

// Round joints only show on the outer side of a bend, where the sides of the
// two segments leave a gap; elsewhere the sides already cover the disc. So
// each vertex's disc is only evaluated across that gap (and across the whole
// outer half at either end).
void CoverageProfile::addStroke (const juce::Point<float>* points, int count, float radius)
{
    if (count <= 0 || radius <= 0.0f)
        return;
    const auto sideShift = [&] (int segment) -> float
    {
        const auto d = points[segment + 1] - points[segment];
        if (d.x < flat)
            return std::numeric_limits<float>::quiet_NaN();
        return radius * d.y / std::sqrt (d.x * d.x + d.y * d.y);
    };

    auto before = std::numeric_limits<float>::quiet_NaN();
    for (int k = 0; k < count; ++k)
    {
        const auto v = points[k];
        const auto after = k + 1 < count ? sideShift (k) : std::numeric_limits<float>::quiet_NaN();
        const auto topFrom = std::isnan (before) ? v.x - radius : v.x + before;
        const auto topTo = std::isnan (after) ? v.x + radius : v.x + after;
        const auto bottomFrom = std::isnan (before) ? v.x - radius : v.x - before;
        const auto bottomTo = std::isnan (after) ? v.x + radius : v.x - after;
        addDiscTop (v, radius, topFrom, topTo);
        addDiscBottom (v, radius, bottomFrom, bottomTo);

        if (k + 1 < count)
        {
            if (std::isnan (after))
                addSegment (v, points[k + 1], radius);
            else
                addBand (v, points[k + 1], radius);
        }
        before = after;
    }
}

void CoverageProfile::addSegment (juce::Point<float> a, juce::Point<float> b, float radius)
{
    if (b.x < a.x)
        std::swap (a, b);
    if (b.x - a.x >= flat)
    {
        const juce::Point<float> ends[] { a, b };
        addStroke (ends, 2, radius);
        return;
    }
    const auto high = std::min (a.y, b.y);
    const auto low = std::max (a.y, b.y);
    const auto last = lastSampleTo (a.x + radius);
    for (auto i = firstSampleFrom (a.x - radius); i <= last; ++i)
    {
        const auto h = halfChord (radius, sampleX (i) - a.x);
        include (i, high - h, low + h);
    }
}

void CoverageProfile::addRoundedRectangle (juce::Rectangle<float> area, float corner)
{
    if (area.isEmpty())
        return;
    const auto c = std::max (0.0f, std::min ({ corner, area.getWidth() * 0.5f, area.getHeight() * 0.5f }));
    const auto last = lastSampleTo (area.getRight());
    for (auto i = firstSampleFrom (area.getX()); i <= last; ++i)
    {
        const auto x = sampleX (i);
        const auto fromEdge = std::min (x - area.getX(), area.getRight() - x);
        const auto inset = fromEdge < c ? c - halfChord (c, c - fromEdge) : 0.0f;
        include (i, area.getY() + inset, area.getBottom() - inset);
    }
}

void CoverageProfile::addVerticalBand (const juce::Point<float>* points, int count, float above, float below)
{
    for (int k = 0; k + 1 < count; ++k)
    {
        const auto a = points[k], b = points[k + 1];
        const auto dx = b.x - a.x;
        const auto last = lastSampleTo (b.x);
        for (auto i = firstSampleFrom (a.x); i <= last; ++i)
        {
            const auto y = dx < flat ? std::min (a.y, b.y) : a.y + (b.y - a.y) * (sampleX (i) - a.x) / dx;
            include (i, y - above, y + below);
        }
    }
}
