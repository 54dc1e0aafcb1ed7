#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "pianoroll/view/NoteCanvas.h"

// The canvas fills shapes two columns by two rows at a time, with spare
// pixels at the layer's right and bottom edges and runs it skips or covers
// whole. Each case here paints through the real canvas into a small image
// of odd size and checks every pixel against a plain fill worked out from
// the shape's own definition (is this point inside?), blended in floating
// point: nothing of the profile or of the canvas's blending is reused, so a
// fault shared by the two cannot hide.
namespace
{
constexpr int width = 37, height = 23;
constexpr auto samples = CoverageProfile::samplesPerPixel;
// The columns every shape here is built over. The reference does not clip
// to them: the profile keeps a spare column at each side.
constexpr float shapeLeft = 0.0f, shapeRight = 44.0f;

using Pixels = std::vector<std::uint32_t>;
using Inside = std::function<bool (float x, float y)>;

Pixels readPixels (const juce::Image& image)
{
    Pixels out;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB());
    return out;
}

// Every point within `radius` of the polyline.
Inside strokeShape (std::vector<juce::Point<float>> points, float radius)
{
    return [points, radius] (float x, float y)
    {
        const juce::Point<float> p (x, y);
        for (size_t k = 0; k + 1 < points.size(); ++k)
        {
            const juce::Line<float> piece (points[k], points[k + 1]);
            juce::Point<float> nearest;
            piece.getDistanceFromPoint (p, nearest);
            if (nearest.getDistanceFrom (p) <= radius)
                return true;
        }
        return false;
    };
}

Inside roundedBoxShape (juce::Rectangle<float> box, float corner)
{
    return [box, corner] (float x, float y)
    {
        if (! box.contains (x, y) && x != box.getRight() && y != box.getBottom())
            return false;
        const auto inner = box.reduced (corner);
        const juce::Point<float> p (x, y);
        return inner.getConstrainedPoint (p).getDistanceFrom (p) <= corner;
    };
}

// The top and bottom of the shape's cut at x, found by testing points down
// the column and then closing in on the first and last inside; top > bottom
// where the column misses the shape.
std::pair<float, float> cutAt (const Inside& inside, float x)
{
    constexpr float step = 1.0f / 256.0f, from = -16.0f;
    constexpr int steps = (int) ((float) (height + 32) / step);
    auto first = -1, last = -1;
    for (int k = 0; k <= steps; ++k)
        if (inside (x, from + (float) k * step))
        {
            first = first < 0 ? k : first;
            last = k;
        }
    if (first < 0)
        return { 1.0f, 0.0f };
    const auto edge = [&] (float in, float out)
    {
        for (int k = 0; k < 24; ++k)
        {
            const auto mid = (in + out) * 0.5f;
            (inside (x, mid) ? in : out) = mid;
        }
        return in;
    };
    const auto top = from + (float) first * step, bottom = from + (float) last * step;
    return { edge (top, top - step), edge (bottom, bottom + step) };
}

// The shape's cut at each sample of each pixel column, with the shape moved
// right by `shift` samples.
std::vector<std::pair<float, float>> cutsOf (const Inside& inside, int shift)
{
    std::vector<std::pair<float, float>> cuts;
    for (int i = 0; i < width * samples; ++i)
        cuts.push_back (cutAt (inside, ((float) (i - shift) + 0.5f) / (float) samples));
    return cuts;
}

float overlap (float top, float bottom, float y)
{
    return std::max (0.0f, std::min (bottom, y + 1.0f) - std::max (top, y));
}

// The colour of row r of a gradient from `top` at y0 to `bottom` at y1.
juce::Colour gradientAt (juce::Colour top, float y0, juce::Colour bottom, float y1, int r)
{
    return top.interpolatedWith (bottom, juce::jlimit (0.0f, 1.0f, ((float) r + 0.5f - y0) / (y1 - y0)));
}

// Premultiplied channels, alpha red green blue, 0 .. 255.
using Expected = std::vector<std::array<float, 4>>;

Expected nothingPainted()
{
    return Expected ((size_t) (width * height), { 0.0f, 0.0f, 0.0f, 0.0f });
}

// Source over destination, the source weighted by how much of the pixel it covers.
void blendOver (std::array<float, 4>& d, juce::Colour colour, float cover)
{
    const auto a = colour.getFloatAlpha() * cover;
    const float source[] { 255.0f, colour.getFloatRed() * 255.0f, colour.getFloatGreen() * 255.0f,
                           colour.getFloatBlue() * 255.0f };
    for (int ch = 0; ch < 4; ++ch)
        d[(size_t) ch] = source[ch] * a + d[(size_t) ch] * (1.0f - a);
}

// One pass of a shape over `into`, pixel by pixel, each row in its own
// colour: moved by `shift` samples and dy rows, or its outline `outline` to
// either side of its top and bottom.
template <typename RowColour>
void referenceFillRows (Expected& into, const Inside& shape, RowColour&& rowColour, int shift, float dy, float outline)
{
    const auto cuts = cutsOf (shape, shift);
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r)
        {
            auto sum = 0.0f;
            const auto y = (float) r - dy;
            for (int k = 0; k < samples; ++k)
            {
                const auto [t, b] = cuts[(size_t) (c * samples + k)];
                if (t > b)
                    continue;
                sum += overlap (t - outline, b + outline, y);
                if (outline > 0.0f)
                    sum -= overlap (t + outline, b - outline, y);
            }
            if (sum > 0.0f)
                blendOver (into[(size_t) (r * width + c)], rowColour (r), std::min (1.0f, sum / (float) samples));
        }
}

void referenceFill (Expected& into, const Inside& shape, juce::Colour colour, int shift, float dy, float outline)
{
    referenceFillRows (into, shape, [colour] (int) { return colour; }, shift, dy, outline);
}

// The canvas works in whole levels of 8-bit channels and truncates its
// products, the reference in floating point: each pass may drift by up to
// two levels, far below what a missed or doubled sample row costs.
void expectSamePixels (const Pixels& actual, const Expected& expected, int passes)
{
    auto worst = 0.0f;
    int worstIndex = -1;
    for (size_t i = 0; i < actual.size(); ++i)
        for (int ch = 0; ch < 4; ++ch)
        {
            const auto a = (float) ((actual[i] >> (24 - 8 * ch)) & 0xffu);
            const auto difference = std::abs (a - expected[i][(size_t) ch]);
            if (difference > worst)
            {
                worst = difference;
                worstIndex = (int) i;
            }
        }
    EXPECT_LE (worst, 2.0f * (float) passes) << "pixel " << worstIndex % width << "," << worstIndex / width;
}

const std::vector<juce::Point<float>> zigzagPoints { { 3.0f, 4.0f }, { 9.5f, 19.0f }, { 16.2f, 2.5f }, { 24.0f, 12.0f }, { 41.0f, 27.0f } };

// A steep zigzag stroke that runs out of the image at the right and bottom.
void zigzag (CoverageProfile& shape, float radius)
{
    shape.reset (shapeLeft, shapeRight);
    shape.addStroke (zigzagPoints.data(), (int) zigzagPoints.size(), radius);
}

Inside zigzagShape (float radius)
{
    return strokeShape (zigzagPoints, radius);
}

struct Painted
{
    juce::Image image { juce::Image::ARGB, width, height, true, juce::SoftwareImageType() };
    NoteCanvas canvas;

    template <typename Paint>
    Pixels paint (Paint&& paintInto)
    {
        juce::Graphics g (image);
        canvas.begin (g, { 0, 0, width, height });
        paintInto (canvas);
        canvas.end (g);
        return readPixels (image);
    }
};
} // namespace

TEST (NoteCanvasFill, EveryPassMatchesAPixelByPixelFillUpToTheImageEdges)
{
    struct Case
    {
        const char* name;
        float radius, dx, dy;
        juce::Colour colour;
    };
    const Case cases[] {
        { "translucent thick stroke", 4.0f, 0.0f, 0.0f, juce::Colour (0x80ff8020u) },
        { "opaque thick stroke, whole rows", 4.0f, 0.0f, 0.0f, juce::Colour (0xff30c060u) },
        { "thin line moved by a fraction", 0.5f, 0.0f, 2.3f, juce::Colour (0x70ffffffu) },
        { "shadow moved by half pixels", 4.0f, 2.5f, 2.5f, juce::Colour (0x38000000u) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CoverageProfile shape;
        zigzag (shape, c.radius);
        Painted painted;
        const auto actual = painted.paint ([&] (NoteCanvas& canvas) { canvas.fill (shape, c.colour, { c.dx, c.dy }); });
        auto expected = nothingPainted();
        referenceFill (expected, zigzagShape (c.radius), c.colour, juce::roundToInt (c.dx * (float) samples), c.dy, 0.0f);
        expectSamePixels (actual, expected, 1);
        EXPECT_NE (std::count (actual.begin(), actual.end(), 0u), (long) actual.size());
    }
}

TEST (NoteCanvasFill, LinesAndOutlineMatchAPixelByPixelFill)
{
    CoverageProfile line, body;
    zigzag (line, 0.5f);
    zigzag (body, 4.0f);
    const auto white = juce::Colour (0x4dffffffu), black = juce::Colour (0x40000000u);
    Painted painted;
    const auto actual = painted.paint ([&] (NoteCanvas& canvas)
    {
        canvas.fillLines (line, { { white, -1.6f }, { black, 1.6f }, { black, 1.0f } });
        canvas.fillOutline (body, white);
    });
    auto expected = nothingPainted();
    referenceFill (expected, zigzagShape (0.5f), white, 0, -1.6f, 0.0f);
    referenceFill (expected, zigzagShape (0.5f), black, 0, 1.6f, 0.0f);
    referenceFill (expected, zigzagShape (0.5f), black, 0, 1.0f, 0.0f);
    referenceFill (expected, zigzagShape (4.0f), white, 0, 0.0f, 0.5f);
    expectSamePixels (actual, expected, 4);
}

// The shadow leaves alone what the opaque body painted over it covers whole;
// the picture must be the same as painting both everywhere.
TEST (NoteCanvasFill, AShadowUnderAnOpaqueBodyEndsAsIfPaintedWhole)
{
    CoverageProfile body;
    zigzag (body, 4.0f);
    const auto shadow = juce::Colour (0x38000000u), fill = juce::Colour (0xff4080f0u);
    Painted painted;
    const auto actual = painted.paint ([&] (NoteCanvas& canvas)
    {
        canvas.fill (body, shadow, { 2.5f, 2.5f }, &body);
        canvas.fill (body, fill);
    });
    auto expected = nothingPainted();
    referenceFill (expected, zigzagShape (4.0f), shadow, 5, 2.5f, 0.0f);
    referenceFill (expected, zigzagShape (4.0f), fill, 0, 0.0f, 0.0f);
    expectSamePixels (actual, expected, 2);
}

// Notes of one row share a gradient and the canvas keeps its row colours
// from one to the next: a taller shape after a shorter one, after another
// gradient, must still get every row's own colour.
TEST (NoteCanvasFill, AGradientReusedByATallerShapeColoursEveryRow)
{
    CoverageProfile other, small, tall;
    zigzag (other, 6.0f);
    small.reset (shapeLeft, shapeRight);
    small.addRoundedRectangle ({ 4.0f, 9.0f, 20.0f, 5.0f }, 1.0f);
    zigzag (tall, 4.0f);
    const auto red = juce::Colour (0xffe03020u), blue = juce::Colour (0xff2040e0u);
    const auto green = juce::Colour (0xff20e040u), grey = juce::Colour (0xff808080u);
    Painted painted;
    const auto actual = painted.paint ([&] (NoteCanvas& canvas)
    {
        canvas.fill (other, green, 0.0f, grey, 23.0f);
        canvas.fill (small, red, 2.0f, blue, 20.0f);
        canvas.fill (tall, red, 2.0f, blue, 20.0f);
    });
    const auto redToBlue = [&] (int r) { return gradientAt (red, 2.0f, blue, 20.0f, r); };
    auto expected = nothingPainted();
    referenceFillRows (expected, zigzagShape (6.0f), [&] (int r) { return gradientAt (green, 0.0f, grey, 23.0f, r); }, 0, 0.0f, 0.0f);
    referenceFillRows (expected, roundedBoxShape ({ 4.0f, 9.0f, 20.0f, 5.0f }, 1.0f), redToBlue, 0, 0.0f, 0.0f);
    referenceFillRows (expected, zigzagShape (4.0f), redToBlue, 0, 0.0f, 0.0f);
    expectSamePixels (actual, expected, 3);
}
