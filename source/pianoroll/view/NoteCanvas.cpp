#include "pianoroll/view/NoteCanvas.h"
#include "pianoroll/view/PixelQuad.h"
#include "pianoroll/view/PixelRounding.h"
#include "pianoroll/view/RasterLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if NOCTAVELLE_RASTER_SSE2
 #include <emmintrin.h>
#endif

namespace
{
constexpr int samples = CoverageProfile::samplesPerPixel;
constexpr std::size_t maxSprites = 512;

int floorDiv (int a, int b) noexcept
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

using pixelquad::blendPixel;

// A row of a sprite's premultiplied pixels over the destination row, four
// at a time where the processor allows: stamps are the bulk of a dense
// frame. `keep` is the sprite's own (see PixelSprite).
void blendRow (std::uint32_t* d, const std::uint32_t* s, const std::uint16_t* keep, int n) noexcept
{
    int i = 0;
#if NOCTAVELLE_RASTER_SSE2
    const auto zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4)
    {
        const auto src = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s + i));
        const auto dst = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (d + i));
        const auto keepLow = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (keep + 4 * i));
        const auto keepHigh = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (keep + 4 * i + 8));
        // Each channel in the high byte of a 16-bit lane: one multiply-high
        // gives channel * keep / 256.
        const auto low = _mm_mulhi_epu16 (_mm_unpacklo_epi8 (zero, dst), keepLow);
        const auto high = _mm_mulhi_epu16 (_mm_unpackhi_epi8 (zero, dst), keepHigh);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (d + i), _mm_add_epi8 (_mm_packus_epi16 (low, high), src));
    }
#else
    juce::ignoreUnused (keep);
#endif
    for (; i < n; ++i)
        blendPixel (d[i], s[i], 256u);
}

inline std::uint32_t premultiplied (juce::Colour c) noexcept
{
    return c.getPixelARGB().getNativeARGB();
}

struct SolidLayer
{
    std::uint32_t operator() (const NoteCanvas::Layer& pass, int) const noexcept { return pass.argb; }
};

inline float overlap (float a0, float a1, float b0, float b1) noexcept
{
    return std::max (0.0f, std::min (a1, b1) - std::max (a0, b0));
}
} // namespace

void NoteCanvas::begin (juce::Graphics& target, juce::Rectangle<int> area)
{
    auto s = target.getInternalContext().getPhysicalPixelScaleFactor();
    if (! (s > 0.0f))
        s = 1.0f;
    if (s != spriteScale)
    {
        sprites.clear();
        spriteScale = s;
    }
    scale = s;
    origin = area.getPosition();
    gradientRows = {};

    const auto w = std::max (1, (int) std::ceil ((float) area.getWidth() * s));
    const auto h = std::max (1, (int) std::ceil ((float) area.getHeight() * s));
    if (! layer.isValid() || layer.getWidth() != w || layer.getHeight() != h)
    {
        layer = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        tilesX = (w + tileSize - 1) / tileSize;
        tilesY = (h + tileSize - 1) / tileSize;
        dirty.assign ((size_t) (tilesX * tilesY), 0);
        rowColours.assign ((size_t) h + 2, 0u);
    }
    layerWidth = w;
    layerHeight = h;

    const juce::Image::BitmapData data (layer, juce::Image::BitmapData::readWrite);
    pixels = reinterpret_cast<std::uint32_t*> (data.data);
    stride = data.lineStride / 4;
    clearDirtyTiles();
}

void NoteCanvas::clearDirtyTiles()
{
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
        {
            auto& flag = dirty[(size_t) (ty * tilesX + tx)];
            if (flag == 0)
                continue;
            flag = 0;
            const auto x0 = tx * tileSize;
            const auto width = std::min (tileSize, layerWidth - x0);
            for (int y = ty * tileSize; y < std::min ((ty + 1) * tileSize, layerHeight); ++y)
                std::memset (pixels + (size_t) y * (size_t) stride + (size_t) x0, 0, (size_t) width * 4);
        }
}

void NoteCanvas::markDirty (int x0, int y0, int x1, int y1) noexcept
{
    x0 = std::max (0, x0);
    y0 = std::max (0, y0);
    x1 = std::min (layerWidth, x1);
    y1 = std::min (layerHeight, y1);
    if (x1 <= x0 || y1 <= y0)
        return;
    for (int ty = y0 / tileSize; ty <= (y1 - 1) / tileSize; ++ty)
        for (int tx = x0 / tileSize; tx <= (x1 - 1) / tileSize; ++tx)
            dirty[(size_t) (ty * tilesX + tx)] = 1;
}

void NoteCanvas::end (juce::Graphics& target)
{
    graphics.reset();
    pixels = nullptr;

    // Each run of touched tiles along a row of tiles, in the roll's pixels.
    touched.clear();
    const auto toRoll = [this] (int layerPixels, bool up)
    {
        const auto v = (float) layerPixels / scale;
        return up ? (int) std::ceil (v) : (int) std::floor (v);
    };
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX;)
        {
            if (dirty[(size_t) (ty * tilesX + tx)] == 0)
            {
                ++tx;
                continue;
            }
            const auto first = tx;
            while (tx < tilesX && dirty[(size_t) (ty * tilesX + tx)] != 0)
                ++tx;
            const auto x0 = toRoll (first * tileSize, false);
            const auto x1 = toRoll (std::min (tx * tileSize, layerWidth), true);
            const auto y0 = toRoll (ty * tileSize, false);
            const auto y1 = toRoll (std::min ((ty + 1) * tileSize, layerHeight), true);
            touched.addWithoutMerging ({ origin.x + x0, origin.y + y0, x1 - x0, y1 - y0 });
        }
    if (touched.isEmpty())
        return;

    if (scale == 1.0f)
    {
        // Run by run: the renderer clips a blit by cutting the complement of
        // the clip out of the image's whole area, line by line, which over
        // the whole layer and a clip of many runs costs more than the blit.
        for (const auto& run : touched)
            if (target.clipRegionIntersects (run))
                target.drawImageAt (layer.getClippedImage (run - origin), run.getX(), run.getY());
        return;
    }
    target.saveState();
    target.reduceClipRegion (touched);
    target.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / scale).translated (origin.toFloat()));
    target.restoreState();
}

namespace
{
constexpr float nothing = 1.0e30f;
constexpr int tileColumns = 2;

// The samples of two neighbouring columns of a shape, as the fill reads
// them: each column's two spans (in the lanes of both rows of a tile), the
// rows they reach, and the rows all of them cover whole. A sample the shape
// leaves empty has its top below its bottom, so it covers nothing, reaches
// nothing and spoils every whole row.
struct ColumnPair
{
    pixelquad::Spans spans;
    float highest = nothing, lowest = -nothing;
    float lowestTop = -nothing, highestBottom = nothing;

    bool isEmpty() const noexcept { return ! (highest < lowest); }
};

// Two columns' four samples, tops and bottoms in sample order, spread over
// the lanes of a tile, with the rows they reach and cover.
void spreadSamples (const float* top, const float* bottom, ColumnPair& pair) noexcept
{
#if NOCTAVELLE_RASTER_SSE2
    const auto t = _mm_loadu_ps (top), b = _mm_loadu_ps (bottom);
    _mm_store_ps (pair.spans.top[0], _mm_shuffle_ps (t, t, _MM_SHUFFLE (2, 0, 2, 0)));
    _mm_store_ps (pair.spans.top[1], _mm_shuffle_ps (t, t, _MM_SHUFFLE (3, 1, 3, 1)));
    _mm_store_ps (pair.spans.bottom[0], _mm_shuffle_ps (b, b, _MM_SHUFFLE (2, 0, 2, 0)));
    _mm_store_ps (pair.spans.bottom[1], _mm_shuffle_ps (b, b, _MM_SHUFFLE (3, 1, 3, 1)));
    const auto across = [] (__m128 v, auto op)
    {
        v = op (v, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 0, 3, 2)));
        return _mm_cvtss_f32 (op (v, _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 3, 0, 1))));
    };
    const auto least = [] (__m128 x, __m128 y) { return _mm_min_ps (x, y); };
    const auto most = [] (__m128 x, __m128 y) { return _mm_max_ps (x, y); };
    pair.highest = across (t, least);
    pair.lowestTop = across (t, most);
    pair.lowest = across (b, most);
    pair.highestBottom = across (b, least);
#else
    for (int lane = 0; lane < tileColumns; ++lane)
        for (int k = 0; k < samples; ++k)
        {
            const auto i = lane * samples + k;
            pair.spans.top[k][lane] = pair.spans.top[k][lane + 2] = top[i];
            pair.spans.bottom[k][lane] = pair.spans.bottom[k][lane + 2] = bottom[i];
            pair.highest = std::min (pair.highest, top[i]);
            pair.lowest = std::max (pair.lowest, bottom[i]);
            pair.lowestTop = std::max (pair.lowestTop, top[i]);
            pair.highestBottom = std::min (pair.highestBottom, bottom[i]);
        }
#endif
}

// Columns c and c + 1 of `shape`, whose first sample sits at layer sample
// `firstSample`; the second is empty when `lanes` is 1.
forcedinline ColumnPair gatherPair (const CoverageProfile& shape, int c, int firstSample, int lanes) noexcept
{
    ColumnPair pair;
    const auto first = c * samples - firstSample;
    if (lanes == tileColumns && first >= 0 && first + tileColumns * samples <= shape.getNumSamples())
    {
        spreadSamples (shape.tops() + first, shape.bottoms() + first, pair);
        return pair;
    }
    float top[tileColumns * samples], bottom[tileColumns * samples];
    for (int i = 0; i < tileColumns * samples; ++i)
    {
        const auto present = i / samples < lanes && first + i >= 0 && first + i < shape.getNumSamples();
        top[i] = present ? shape.topAt (first + i) : nothing;
        bottom[i] = present ? shape.bottomAt (first + i) : -nothing;
    }
    spreadSamples (top, bottom, pair);
    return pair;
}

// The rows every sample of the pair covers whole, moved down by dy and
// shrunk by `inset` at either end; empty unless both columns are whole.
std::pair<int, int> wholeRows (const ColumnPair& pair, float dy, float inset = 0.0f) noexcept
{
    if (! (pair.lowestTop + inset < pair.highestBottom - inset))
        return { 0, 0 };
    const auto from = ceilToInt (pair.lowestTop + inset + dy);
    return { from, std::max (from, floorToInt (pair.highestBottom - inset + dy)) };
}

// With an outline, each span becomes the two lines along its top and
// bottom, `outline` to either side.
void makeOutline (pixelquad::Spans& spans, float outline) noexcept
{
    spans.hasHole = true;
    for (int k = 0; k < samples; ++k)
    {
#if NOCTAVELLE_RASTER_SSE2
        const auto o = _mm_set1_ps (outline);
        const auto top = _mm_load_ps (spans.top[k]), bottom = _mm_load_ps (spans.bottom[k]);
        _mm_store_ps (spans.top[k], _mm_sub_ps (top, o));
        _mm_store_ps (spans.bottom[k], _mm_add_ps (bottom, o));
        _mm_store_ps (spans.holeTop[k], _mm_add_ps (top, o));
        _mm_store_ps (spans.holeBottom[k], _mm_sub_ps (bottom, o));
#else
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto top = spans.top[k][lane], bottom = spans.bottom[k][lane];
            spans.top[k][lane] = top - outline;
            spans.bottom[k][lane] = bottom + outline;
            spans.holeTop[k][lane] = top + outline;
            spans.holeBottom[k][lane] = bottom - outline;
        }
#endif
    }
}

// Rows [from, to) of the two columns starting at `column`, two rows at a
// time: `paint` gets the upper row, the pixels of both rows, and whether the
// lower row is in the run. When it is not (an odd run), the lower row is
// still there to read and must be left as it is. A row below the layer, or
// a second column outside it, is handed over as a spare copy instead.
template <typename Paint>
forcedinline void paintRowPairs (std::uint32_t* column, int stride, int lanes, int from, int to, int layerHeight,
                                 Paint&& paint)
{
    auto r = from;
    if (lanes == tileColumns)
    {
        for (; r + 1 < to; r += 2)
        {
            auto* upper = column + (long) r * (long) stride;
            paint (r, upper, upper + stride, true);
        }
        if (r >= to)
            return;
        if (r + 1 < layerHeight)
        {
            auto* upper = column + (long) r * (long) stride;
            paint (r, upper, upper + stride, false);
            return;
        }
    }
    for (; r < to; r += 2)
    {
        auto* upper = column + (long) r * (long) stride;
        auto* lower = upper + stride;
        const auto hasLower = r + 1 < to;
        std::uint32_t spare[4] = { upper[0], lanes == tileColumns ? upper[1] : 0u,
                                   hasLower ? lower[0] : 0u, hasLower && lanes == tileColumns ? lower[1] : 0u };
        paint (r, spare, spare + 2, hasLower);
        for (int lane = 0; lane < lanes; ++lane)
        {
            upper[lane] = spare[lane];
            if (hasLower)
                lower[lane] = spare[2 + lane];
        }
    }
}
} // namespace

// Two columns at a time, two rows at a time down the rows the columns'
// samples reach, painting every layer there in order: each layer is the
// shape moved down by its dy (or its outline), so the samples are read once
// for all. A layer's rows are three runs: partly covered, a middle, partly
// covered; the middle is covered whole, or needs nothing (the inside of an
// outline, or what the opaque shape painted next covers whole).
template <typename RowColour>
void NoteCanvas::fillColumns (const CoverageProfile& shape, float outline, const CoverageProfile* under, int shiftSamples,
                              const Layer* layers, int numLayers, RowColour&& colour)
{
    static_assert (samples == 2, "the pixel quads read two samples per column");
    const auto count = shape.getNumSamples();
    if (count == 0 || pixels == nullptr)
        return;
    const auto firstSample = shape.getFirstColumn() * samples + shiftSamples;
    const auto c0 = std::max (0, floorDiv (firstSample, samples));
    const auto c1 = std::min (layerWidth - 1, floorDiv (firstSample + count - 1, samples));
    // Copies: every pixel store could alias the members, and the loops
    // below would read them again each time.
    auto* const layerPixels = pixels;
    const auto rowStride = stride, width = layerWidth, height = layerHeight;
    int touchedTop = height, touchedBottom = 0;

    for (auto c = c0; c <= c1; c += tileColumns)
    {
        const auto lanes = std::min (tileColumns, width - c);
        auto pair = gatherPair (shape, c, firstSample, lanes);
        if (pair.isEmpty())
            continue;
        std::pair<int, int> hidden { 0, 0 };
        if (under != nullptr)
            hidden = wholeRows (gatherPair (*under, c, under->getFirstColumn() * samples, lanes), 0.0f);
        if (outline > 0.0f)
            makeOutline (pair.spans, outline);
        auto* column = layerPixels + c;

        for (int l = 0; l < numLayers; ++l)
        {
            const auto pass = layers[l];   // a copy: pixel stores could alias the colour and the loop would reload it
            const auto r0 = std::max (0, floorToInt (pair.highest - outline + pass.dy));
            const auto r1 = std::max (r0, std::min (height, ceilToInt (pair.lowest + outline + pass.dy)));
            auto middle = under != nullptr  ? hidden
                        : outline > 0.0f    ? wholeRows (pair, pass.dy, outline)
                                            : wholeRows (pair, pass.dy);
            middle.first = std::clamp (middle.first, r0, r1);
            middle.second = std::clamp (middle.second, middle.first, r1);

            // A layer moved down by dy covers row r as the shape covers
            // r - dy; each run of partly covered rows starts its tops there.
            pixelquad::RowTops rows ((float) r0 - pass.dy);
            const auto partly = [&] (int r, std::uint32_t* upper, std::uint32_t* lower, bool both)
            {
                auto cover = pixelquad::coverRows (pair.spans, rows);
                rows.next();
                if (! both)
                    cover = pixelquad::upperRowOf (cover);
                if (! pixelquad::isEmpty (cover))
                    pixelquad::blend (upper, lower, colour (pass, r), colour (pass, r + 1), cover);
            };
            paintRowPairs (column, rowStride, lanes, r0, middle.first, height, partly);
            if (under == nullptr && outline <= 0.0f)
                paintRowPairs (column, rowStride, lanes, middle.first, middle.second, height,
                               [&] (int r, std::uint32_t* upper, std::uint32_t* lower, bool both)
                               {
                                   if (both)
                                       pixelquad::fillWhole (upper, lower, colour (pass, r), colour (pass, r + 1));
                                   else
                                       pixelquad::blend (upper, lower, colour (pass, r), colour (pass, r + 1),
                                                         pixelquad::upperRowOf (pixelquad::wholeCover()));
                               });
            rows = pixelquad::RowTops ((float) middle.second - pass.dy);
            paintRowPairs (column, rowStride, lanes, middle.second, r1, height, partly);
            touchedTop = std::min (touchedTop, r0);
            touchedBottom = std::max (touchedBottom, r1);
        }
    }
    markDirty (c0, touchedTop, c1 + 1, touchedBottom);
}

void NoteCanvas::fill (const CoverageProfile& shape, juce::Colour colour, juce::Point<float> offset, const CoverageProfile* under)
{
    const auto argb = premultiplied (colour);
    if ((argb >> 24) == 0)
        return;
    const Layer pass { argb, offset.y * scale };
    fillColumns (shape, 0.0f, under, juce::roundToInt (offset.x * scale * (float) samples), &pass, 1, SolidLayer {});
}

void NoteCanvas::fill (const CoverageProfile& shape, juce::Colour top, float y0, juce::Colour bottom, float y1)
{
    // The colour of each layer row the shape reaches, once. Notes of one
    // row share their gradient, so the rows the last one computed are kept.
    const auto r0 = std::max (0, (int) std::floor (clampPixel (shape.getTop())));
    const auto r1 = std::min (layerHeight, (int) std::ceil (clampPixel (shape.getBottom())));
    const auto from = toLayer ({ 0.0f, y0 }).y;
    const auto span = std::max (1.0e-3f, toLayer ({ 0.0f, y1 }).y - from);
    const GradientRows wanted { top.getARGB(), bottom.getARGB(), from, span, r0, r0 };
    if (! gradientRows.isSameGradient (wanted) || r1 < gradientRows.first || r0 > gradientRows.end)
        gradientRows = wanted;
    const auto computeRows = [&] (int begin, int end)
    {
        for (auto r = begin; r < end; ++r)
        {
            const auto p = juce::jlimit (0.0f, 1.0f, ((float) r + 0.5f - from) / span);
            rowColours[(size_t) r] = premultiplied (top.interpolatedWith (bottom, p));
        }
    };
    computeRows (r0, gradientRows.first);
    computeRows (std::max (r0, gradientRows.end), r1);
    gradientRows.first = std::min (gradientRows.first, r0);
    gradientRows.end = std::max (gradientRows.end, r1);
    const Layer pass { 0u, 0.0f };
    const auto* colours = rowColours.data();
    fillColumns (shape, 0.0f, nullptr, 0, &pass, 1, [colours] (const Layer&, int r) { return colours[r]; });
}

void NoteCanvas::fillLines (const CoverageProfile& shape, std::initializer_list<std::pair<juce::Colour, float>> lines)
{
    Layer layers[8];
    int count = 0;
    for (const auto& [colour, dy] : lines)
        if (count < 8 && (premultiplied (colour) >> 24) != 0)
            layers[count++] = { premultiplied (colour), dy * scale };
    fillColumns (shape, 0.0f, nullptr, 0, layers, count, SolidLayer {});
}

void NoteCanvas::fillOutline (const CoverageProfile& shape, juce::Colour colour)
{
    const auto argb = premultiplied (colour);
    if ((argb >> 24) != 0)
    {
        const Layer pass { argb, 0.0f };
        fillColumns (shape, 0.5f * scale, nullptr, 0, &pass, 1, SolidLayer {});
    }
}

void NoteCanvas::fillRectangle (juce::Rectangle<float> area, juce::Colour colour)
{
    const auto argb = premultiplied (colour);
    if (pixels == nullptr || (argb >> 24) == 0 || area.isEmpty())
        return;
    const auto topLeft = clampPixel (toLayer (area.getTopLeft()));
    const auto bottomRight = clampPixel (toLayer (area.getBottomRight()));
    const auto c0 = std::max (0, (int) std::floor (topLeft.x));
    const auto c1 = std::min (layerWidth, (int) std::ceil (bottomRight.x));
    const auto r0 = std::max (0, (int) std::floor (topLeft.y));
    const auto r1 = std::min (layerHeight, (int) std::ceil (bottomRight.y));
    for (auto r = r0; r < r1; ++r)
    {
        const auto v = overlap (topLeft.y, bottomRight.y, (float) r, (float) (r + 1));
        auto* row = pixels + (size_t) r * (size_t) stride;
        for (auto c = c0; c < c1; ++c)
        {
            const auto cover = (std::uint32_t) (v * overlap (topLeft.x, bottomRight.x, (float) c, (float) (c + 1)) * 256.0f + 0.5f);
            if (cover > 0)
                blendPixel (row[c], argb, std::min (256u, cover));
        }
    }
    markDirty (c0, r0, c1, r1);
}

void NoteCanvas::stamp (const PixelSprite& sprite, juce::Point<float> topLeft)
{
    if (pixels == nullptr)
        return;
    const auto at = clampPixel (toLayer (topLeft));
    const auto x = juce::roundToInt (at.x);
    const auto y = juce::roundToInt (at.y);
    markDirty (x, y, x + sprite.width, y + sprite.height);
    if (x >= 0 && y >= 0 && x + sprite.width <= layerWidth && y + sprite.height <= layerHeight)
    {
        // Wholly inside the layer, as nearly every dot is: no clipping.
        const auto* src = sprite.pixels.data();
        const auto* keep = sprite.keep.data();
        auto* row = pixels + (size_t) y * (size_t) stride + x;
        for (const auto& [first, last] : sprite.rowSpans)
        {
            blendRow (row + first, src + first, keep + 4 * first, last - first);
            src += sprite.width;
            keep += 4 * sprite.width;
            row += stride;
        }
        return;
    }
    for (int r = std::max (0, -y); r < std::min (sprite.height, layerHeight - y); ++r)
    {
        const auto [first, last] = sprite.rowSpans[(size_t) r];
        const auto* src = sprite.pixels.data() + (size_t) (r * sprite.width);
        const auto* keep = sprite.keep.data() + (size_t) (r * sprite.width) * 4;
        auto* row = pixels + (size_t) (y + r) * (size_t) stride + x;
        const auto from = std::max (first, -x);
        const auto to = std::min (last, layerWidth - x);
        if (to > from)
            blendRow (row + from, src + from, keep + 4 * from, to - from);
    }
}

juce::Graphics& NoteCanvas::framework (juce::Rectangle<float> bounds)
{
    // Whatever the caller asks, nothing lands outside the layer.
    bounds = bounds.getIntersection (getRollArea().expanded (2.0f));
    const auto topLeft = clampPixel (toLayer (bounds.getTopLeft()));
    const auto bottomRight = clampPixel (toLayer (bounds.getBottomRight()));
    const auto margin = (int) std::ceil (scale) + 1;
    markDirty ((int) std::floor (topLeft.x) - margin, (int) std::floor (topLeft.y) - margin,
               (int) std::ceil (bottomRight.x) + margin, (int) std::ceil (bottomRight.y) + margin);
    if (graphics == nullptr)
    {
        graphics = std::make_unique<juce::Graphics> (layer);
        graphics->addTransform (juce::AffineTransform::translation (-origin.toFloat()).scaled (scale));
    }
    else
    {
        graphics->restoreState();
    }
    // Held to the bounds, so nothing lands outside the tiles that are
    // cleared and put onto the roll.
    graphics->saveState();
    graphics->reduceClipRegion (bounds.getSmallestIntegerContainer().expanded (1));
    return *graphics;
}

juce::Image NoteCanvas::makeSpritePicture (juce::Point<float> size) const
{
    return { juce::Image::ARGB, std::max (1, (int) std::ceil (size.x * scale)), std::max (1, (int) std::ceil (size.y * scale)),
             true, juce::SoftwareImageType() };
}

const PixelSprite& NoteCanvas::keepSprite (const SpriteKey& key, const juce::Image& picture)
{
    if (sprites.size() >= maxSprites)
        sprites.clear();
    return sprites.emplace (key, PixelSprite (picture)).first->second;
}
