#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/PixelQuad.h"

// The canvas fills shapes two columns by two rows at a time, with spare
// pixels at the layer's right and bottom edges and runs it skips or covers
// whole. Each case here paints through the real canvas into a small image
// of odd size and checks every pixel against a plain pixel-by-pixel fill of
// the same samples.
namespace
{
constexpr int width = 37, height = 23;
constexpr auto samples = CoverageProfile::samplesPerPixel;

using Pixels = std::vector<std::uint32_t>;

Pixels readPixels (const juce::Image& image)
{
    Pixels out;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB());
    return out;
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

// One pass of a shape over `into`, pixel by pixel, each row in its own
// colour: moved by `shift` samples and dy rows, or its outline `outline` to
// either side of its top and bottom.
template <typename RowColour>
void referenceFillRows (Pixels& into, const CoverageProfile& shape, RowColour&& rowColour, int shift, float dy, float outline)
{
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r)
        {
            const auto src = rowColour (r).getPixelARGB().getNativeARGB();
            auto sum = 0.0f;
            const auto y = (float) r - dy;
            for (int k = 0; k < samples; ++k)
            {
                const auto i = c * samples + k - shape.getFirstColumn() * samples - shift;
                if (i < 0 || i >= shape.getNumSamples())
                    continue;
                const auto t = shape.topAt (i), b = shape.bottomAt (i);
                sum += overlap (t - outline, b + outline, y);
                if (outline > 0.0f)
                    sum -= overlap (t + outline, b - outline, y);
            }
            const auto cover = (std::uint32_t) std::min (256.0f, sum * 128.0f + 0.5f);
            if (cover != 0)
                pixelquad::blendPixel (into[(size_t) (r * width + c)], src, cover);
        }
}

void referenceFill (Pixels& into, const CoverageProfile& shape, juce::Colour colour, int shift, float dy, float outline)
{
    referenceFillRows (into, shape, [colour] (int) { return colour; }, shift, dy, outline);
}

void expectSamePixels (const Pixels& actual, const Pixels& expected)
{
    int worst = 0, worstIndex = -1;
    for (size_t i = 0; i < actual.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            const auto a = (int) ((actual[i] >> shift) & 0xffu), e = (int) ((expected[i] >> shift) & 0xffu);
            if (std::abs (a - e) > worst)
            {
                worst = std::abs (a - e);
                worstIndex = (int) i;
            }
        }
    EXPECT_LE (worst, 1) << "pixel " << worstIndex % width << "," << worstIndex / width;
}

// A steep zigzag stroke that runs out of the image at the right and bottom.
void zigzag (CoverageProfile& shape, float radius)
{
    const juce::Point<float> points[] { { 3.0f, 4.0f }, { 9.5f, 19.0f }, { 16.2f, 2.5f }, { 24.0f, 12.0f }, { 41.0f, 27.0f } };
    shape.reset (0.0f, 44.0f);
    shape.addStroke (points, 5, radius);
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
        Pixels expected ((size_t) (width * height), 0u);
        referenceFill (expected, shape, c.colour, juce::roundToInt (c.dx * (float) samples), c.dy, 0.0f);
        expectSamePixels (actual, expected);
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
    Pixels expected ((size_t) (width * height), 0u);
    referenceFill (expected, line, white, 0, -1.6f, 0.0f);
    referenceFill (expected, line, black, 0, 1.6f, 0.0f);
    referenceFill (expected, line, black, 0, 1.0f, 0.0f);
    referenceFill (expected, body, white, 0, 0.0f, 0.5f);
    expectSamePixels (actual, expected);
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
    Pixels expected ((size_t) (width * height), 0u);
    referenceFill (expected, body, shadow, 5, 2.5f, 0.0f);
    referenceFill (expected, body, fill, 0, 0.0f, 0.0f);
    expectSamePixels (actual, expected);
}

// Notes of one row share a gradient and the canvas keeps its row colours
// from one to the next: a taller shape after a shorter one, after another
// gradient, must still get every row's own colour.
TEST (NoteCanvasFill, AGradientReusedByATallerShapeColoursEveryRow)
{
    CoverageProfile other, small, tall;
    zigzag (other, 6.0f);
    small.reset (0.0f, 44.0f);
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
    Pixels expected ((size_t) (width * height), 0u);
    referenceFillRows (expected, other, [&] (int r) { return gradientAt (green, 0.0f, grey, 23.0f, r); }, 0, 0.0f, 0.0f);
    referenceFillRows (expected, small, [&] (int r) { return gradientAt (red, 2.0f, blue, 20.0f, r); }, 0, 0.0f, 0.0f);
    referenceFillRows (expected, tall, [&] (int r) { return gradientAt (red, 2.0f, blue, 20.0f, r); }, 0, 0.0f, 0.0f);
    expectSamePixels (actual, expected);
}
