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
// Columns a shape may span, either side of the layer's left edge: more than
// any layer is wide, so a note longer than the screen costs what the screen
// shows, not what the note is long.
constexpr float columnReach = 16384.0f;

float halfChord (float radius, float dx) noexcept
{
    return std::sqrt (std::max (0.0f, radius * radius - dx * dx));
}
} // namespace

void CoverageProfile::reset (float left, float right)
{
    left = std::clamp (clampPixel (left), -columnReach, columnReach);
    right = std::clamp (clampPixel (right), left, columnReach);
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
    const auto i = ceilToInt ((clampPixel (x) - (float) firstColumn) * (float) samplesPerPixel - 0.5f);
    return std::max (0, i);
}

int CoverageProfile::lastSampleTo (float x) const noexcept
{
    const auto i = floorToInt ((clampPixel (x) - (float) firstColumn) * (float) samplesPerPixel - 0.5f);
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
    extendToArc (firstSampleFrom (std::max (from, c.x - radius)), lastSampleTo (std::min (to, c.x + radius)), c, radius, true);
}

void CoverageProfile::addDiscBottom (juce::Point<float> c, float radius, float from, float to) noexcept
{
    extendToArc (firstSampleFrom (std::max (from, c.x - radius)), lastSampleTo (std::min (to, c.x + radius)), c, radius, false);
}

// Shapes are built from thousands of arcs and lines a frame; these take four
// samples at a time where the processor allows, with the same arithmetic
// as one at a time.
void CoverageProfile::extendToArc (int first, int last, juce::Point<float> c, float radius, bool tops) noexcept
{
    auto i = first;
#if NOCTAVELLE_RASTER_SSE2
    const auto centreX = _mm_set1_ps (c.x), centreY = _mm_set1_ps (c.y), square = _mm_set1_ps (radius * radius);
    for (; i + 3 <= last; i += 4)
    {
        const auto dx = _mm_sub_ps (sampleXs (i), centreX);
        const auto chord = _mm_sqrt_ps (_mm_max_ps (_mm_setzero_ps(), _mm_sub_ps (square, _mm_mul_ps (dx, dx))));
        if (tops)
            extendTops (i, _mm_sub_ps (centreY, chord));
        else
            extendBottoms (i, _mm_add_ps (centreY, chord));
    }
#endif
    for (; i <= last; ++i)
    {
        const auto chord = halfChord (radius, sampleX (i) - c.x);
        if (tops)
            includeTop (i, c.y - chord);
        else
            includeBottom (i, c.y + chord);
    }
}

void CoverageProfile::extendToLine (int first, int last, juce::Point<float> a, float slope, float offset, bool tops) noexcept
{
    auto i = first;
#if NOCTAVELLE_RASTER_SSE2
    const auto ax = _mm_set1_ps (a.x), ay = _mm_set1_ps (a.y), rise = _mm_set1_ps (slope), shift = _mm_set1_ps (offset);
    for (; i + 3 <= last; i += 4)
    {
        const auto y = _mm_add_ps (ay, _mm_mul_ps (rise, _mm_sub_ps (sampleXs (i), ax)));
        if (tops)
            extendTops (i, _mm_sub_ps (y, shift));
        else
            extendBottoms (i, _mm_add_ps (y, shift));
    }
#endif
    for (; i <= last; ++i)
    {
        const auto y = a.y + slope * (sampleX (i) - a.x);
        if (tops)
            includeTop (i, y - offset);
        else
            includeBottom (i, y + offset);
    }
}

#if NOCTAVELLE_RASTER_SSE2
__m128 CoverageProfile::sampleXs (int i) const noexcept
{
    const auto index = _mm_cvtepi32_ps (_mm_setr_epi32 (i, i + 1, i + 2, i + 3));
    return _mm_add_ps (_mm_set1_ps ((float) firstColumn),
                       _mm_div_ps (_mm_add_ps (index, _mm_set1_ps (0.5f)), _mm_set1_ps ((float) samplesPerPixel)));
}

void CoverageProfile::extendTops (int i, __m128 y) noexcept
{
    _mm_storeu_ps (top.data() + i, _mm_min_ps (_mm_loadu_ps (top.data() + i), y));
    y = _mm_min_ps (y, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 0, 3, 2)));
    minTop = std::min (minTop, _mm_cvtss_f32 (_mm_min_ps (y, _mm_shuffle_ps (y, y, _MM_SHUFFLE (2, 3, 0, 1)))));
}

void CoverageProfile::extendBottoms (int i, __m128 y) noexcept
{
    _mm_storeu_ps (bottom.data() + i, _mm_max_ps (_mm_loadu_ps (bottom.data() + i), y));
    y = _mm_max_ps (y, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 0, 3, 2)));
    maxBottom = std::max (maxBottom, _mm_cvtss_f32 (_mm_max_ps (y, _mm_shuffle_ps (y, y, _MM_SHUFFLE (2, 3, 0, 1)))));
}
#endif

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

    extendToLine (firstSampleFrom (a.x + shift), lastSampleTo (b.x + shift), a, slope, half, true);
    extendToLine (firstSampleFrom (a.x - shift), lastSampleTo (b.x - shift), a, slope, half, false);
}

// Round joints only show on the outer side of a bend, where the sides of the
// two segments leave a gap; elsewhere the sides already cover the disc. So
// each vertex's disc is only evaluated across that gap (and across the whole
// outer half at either end).
void CoverageProfile::addStroke (const juce::Point<float>* points, int count, float radius)
{
    if (count <= 0 || radius <= 0.0f)
        return;
    if (count == 2 && points[1].x - points[0].x >= flat)
    {
        addCapsule (points[0], points[1], radius);
        return;
    }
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

// One straight piece with round ends, as a dash is: its two half discs and
// its two sides in one sweep over its samples. Each sample takes the
// nearest of the parts that reach it; a side lies outside its end discs, so
// where both reach a sample the side is the nearer, as addStroke's pieces
// give. The x of b must be larger than a's.
void CoverageProfile::addCapsule (juce::Point<float> a, juce::Point<float> b, float radius) noexcept
{
    const auto dx = b.x - a.x, dy = b.y - a.y;
    const auto length = std::sqrt (dx * dx + dy * dy);
    const auto slope = dy / dx, half = radius * length / dx, shift = radius * dy / length;
    // The sides reach from the ends moved across the piece by the radius.
    const auto topFrom = a.x + shift, topTo = b.x + shift, bottomFrom = a.x - shift, bottomTo = b.x - shift;

    auto i = firstSampleFrom (a.x - radius);
    const auto last = lastSampleTo (b.x + radius);
#if NOCTAVELLE_RASTER_SSE2
    const auto square = radius * radius;
    const auto infinity = _mm_set1_ps (nothingAbove), minusInfinity = _mm_set1_ps (nothingBelow);
    const auto ay = _mm_set1_ps (a.y), by = _mm_set1_ps (b.y), halfV = _mm_set1_ps (half);
    const auto within = [] (__m128 x, float from, float to)
    { return _mm_and_ps (_mm_cmpge_ps (x, _mm_set1_ps (from)), _mm_cmple_ps (x, _mm_set1_ps (to))); };
    const auto select = [] (__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps (_mm_and_ps (mask, yes), _mm_andnot_ps (mask, no)); };
    // How far above and below its centre an end's disc reaches at x, and where it reaches at all.
    const auto chordAt = [&] (__m128 x, juce::Point<float> c, __m128& reaches)
    {
        const auto d = _mm_sub_ps (x, _mm_set1_ps (c.x));
        const auto left = _mm_sub_ps (_mm_set1_ps (square), _mm_mul_ps (d, d));
        reaches = _mm_cmpge_ps (left, _mm_setzero_ps());
        return _mm_sqrt_ps (_mm_max_ps (left, _mm_setzero_ps()));
    };
    for (; i + 3 <= last; i += 4)
    {
        const auto x = sampleXs (i);
        __m128 reachesA, reachesB;
        const auto chordA = chordAt (x, a, reachesA), chordB = chordAt (x, b, reachesB);
        const auto centre = _mm_add_ps (ay, _mm_mul_ps (_mm_set1_ps (slope), _mm_sub_ps (x, _mm_set1_ps (a.x))));

        auto t = select (within (x, topFrom, topTo), _mm_sub_ps (centre, halfV), infinity);
        t = _mm_min_ps (t, select (reachesA, _mm_sub_ps (ay, chordA), infinity));
        t = _mm_min_ps (t, select (reachesB, _mm_sub_ps (by, chordB), infinity));
        extendTops (i, t);

        auto u = select (within (x, bottomFrom, bottomTo), _mm_add_ps (centre, halfV), minusInfinity);
        u = _mm_max_ps (u, select (reachesA, _mm_add_ps (ay, chordA), minusInfinity));
        u = _mm_max_ps (u, select (reachesB, _mm_add_ps (by, chordB), minusInfinity));
        extendBottoms (i, u);
    }
#endif
    for (; i <= last; ++i)
    {
        const auto x = sampleX (i);
        const auto centre = a.y + slope * (x - a.x);
        if (x >= topFrom && x <= topTo)
            includeTop (i, centre - half);
        if (x >= bottomFrom && x <= bottomTo)
            includeBottom (i, centre + half);
        for (const auto c : { a, b })
            if (std::abs (x - c.x) <= radius)
            {
                const auto chord = halfChord (radius, x - c.x);
                include (i, c.y - chord, c.y + chord);
            }
    }
}

void CoverageProfile::addSegment (juce::Point<float> a, juce::Point<float> b, float radius)
{
    a = clampPixel (a);
    b = clampPixel (b);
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
    area = juce::Rectangle<float>::leftTopRightBottom (clampPixel (area.getX()), clampPixel (area.getY()),
                                                      clampPixel (area.getRight()), clampPixel (area.getBottom()));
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
        const auto first = firstSampleFrom (a.x), last = lastSampleTo (b.x);
        // A step with no width follows its higher end.
        const auto slope = dx < flat ? 0.0f : (b.y - a.y) / dx;
        const juce::Point<float> from { a.x, dx < flat ? std::min (a.y, b.y) : a.y };
        extendToLine (first, last, from, slope, above, true);
        extendToLine (first, last, from, slope, below, false);
    }
}
