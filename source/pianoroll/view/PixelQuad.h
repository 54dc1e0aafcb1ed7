#pragma once

#include <algorithm>
#include <cstdint>

#include "pianoroll/view/RasterLanes.h"

#if NOCTAVELLE_RASTER_SSE2
 #include <emmintrin.h>
#endif

// Four pixels of a layer painted at once, two columns by two rows: how much
// of each a shape covers, and the blend of a colour over them by those
// amounts. A dense frame fills millions of pixels along sloping curves;
// a square of four follows a slope with fewer wasted pixels than a row of
// four. These run the four lanes side by side where the processor allows,
// and lane by lane where it does not (both give the same pixels).
namespace pixelquad
{
// Lanes 0 and 1 are the two columns on the upper row, lanes 2 and 3 the
// same columns on the row below. Each column is sampled at two x positions;
// each sample's shape is the span [top, bottom) less, for outlines, the
// hole [holeTop, holeBottom) inside it. An absent sample is an empty span.
struct Spans
{
    alignas (16) float top[2][4];
    alignas (16) float bottom[2][4];
    alignas (16) float holeTop[2][4];
    alignas (16) float holeBottom[2][4];
    bool hasHole = false;
};

// Each channel of a premultiplied pixel times f / 256 (f up to 256).
inline std::uint32_t scalePixel (std::uint32_t p, std::uint32_t f) noexcept
{
    return (((p & 0x00ff00ffu) * f >> 8) & 0x00ff00ffu) | ((((p >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u);
}

// Source over destination, the source first weighted by its coverage (0..256).
inline void blendPixel (std::uint32_t& d, std::uint32_t src, std::uint32_t cover) noexcept
{
    if (cover >= 256 && src >= 0xff000000u)
    {
        d = src;
        return;
    }
    const auto s = cover >= 256 ? src : scalePixel (src, cover);
    d = s + scalePixel (d, 256u - (s >> 24));
}

#if NOCTAVELLE_RASTER_SSE2
using Cover = __m128i;
#else
struct Cover
{
    std::int32_t lane[4];
};
#endif

// The tops of the two pixel rows of a tile: the upper lanes' row is
// [y, y + 1), the lower lanes' the one below it. Kept from one tile to the
// next down a column, two rows further each time.
struct RowTops
{
#if NOCTAVELLE_RASTER_SSE2
    __m128 y;
    explicit RowTops (float top) noexcept : y (_mm_set_ps (top + 1.0f, top + 1.0f, top, top)) {}
    void next() noexcept { y = _mm_add_ps (y, _mm_set1_ps (2.0f)); }
#else
    float y;
    explicit RowTops (float top) noexcept : y (top) {}
    void next() noexcept { y += 2.0f; }
#endif
};

// The coverage (0..256) of each lane of the tile whose rows start at `rows`.
inline Cover coverRows (const Spans& s, const RowTops& rows) noexcept
{
#if NOCTAVELLE_RASTER_SSE2
    const auto rowTop = rows.y;
    const auto rowBottom = _mm_add_ps (rowTop, _mm_set1_ps (1.0f));
    const auto zero = _mm_setzero_ps();
    const auto overlap = [&] (const float* top, const float* bottom)
    {
        const auto inside = _mm_sub_ps (_mm_min_ps (_mm_load_ps (bottom), rowBottom), _mm_max_ps (_mm_load_ps (top), rowTop));
        return _mm_max_ps (inside, zero);
    };
    auto sum = _mm_add_ps (overlap (s.top[0], s.bottom[0]), overlap (s.top[1], s.bottom[1]));
    if (s.hasHole)
        sum = _mm_sub_ps (sum, _mm_add_ps (overlap (s.holeTop[0], s.holeBottom[0]), overlap (s.holeTop[1], s.holeBottom[1])));
    const auto scaled = _mm_min_ps (_mm_add_ps (_mm_mul_ps (sum, _mm_set1_ps (128.0f)), _mm_set1_ps (0.5f)), _mm_set1_ps (256.0f));
    return _mm_cvttps_epi32 (scaled);
#else
    Cover cover;
    for (int lane = 0; lane < 4; ++lane)
    {
        const auto rowTop = lane < 2 ? rows.y : rows.y + 1.0f;
        const auto overlap = [rowTop] (float top, float bottom)
        {
            return std::max (0.0f, std::min (bottom, rowTop + 1.0f) - std::max (top, rowTop));
        };
        auto sum = overlap (s.top[0][lane], s.bottom[0][lane]) + overlap (s.top[1][lane], s.bottom[1][lane]);
        if (s.hasHole)
            sum -= overlap (s.holeTop[0][lane], s.holeBottom[0][lane]) + overlap (s.holeTop[1][lane], s.holeBottom[1][lane]);
        cover.lane[lane] = (std::int32_t) std::min (256.0f, sum * 128.0f + 0.5f);
    }
    return cover;
#endif
}

inline Cover wholeCover() noexcept
{
#if NOCTAVELLE_RASTER_SSE2
    return _mm_set1_epi32 (256);
#else
    return Cover { { 256, 256, 256, 256 } };
#endif
}

// The cover of the upper row only: the lower lanes left as they are.
inline Cover upperRowOf (const Cover& cover) noexcept
{
#if NOCTAVELLE_RASTER_SSE2
    return _mm_and_si128 (cover, _mm_set_epi32 (0, 0, -1, -1));
#else
    return Cover { { cover.lane[0], cover.lane[1], 0, 0 } };
#endif
}

inline bool isEmpty (const Cover& cover) noexcept
{
#if NOCTAVELLE_RASTER_SSE2
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (cover, _mm_setzero_si128())) == 0xffff;
#else
    return cover.lane[0] == 0 && cover.lane[1] == 0 && cover.lane[2] == 0 && cover.lane[3] == 0;
#endif
}

// `upperSrc` over the two pixels at `upper` and `lowerSrc` over the two at
// `lower` (both premultiplied), each weighted by its lane's cover.
inline void blend (std::uint32_t* upper, std::uint32_t* lower, std::uint32_t upperSrc, std::uint32_t lowerSrc,
                   const Cover& cover) noexcept
{
#if NOCTAVELLE_RASTER_SSE2
    // Channels go into the high bytes of 16-bit lanes, so that one
    // multiply-high gives channel * weight / 256.
    const auto zero = _mm_setzero_si128();
    const auto colours = _mm_set_epi32 ((int) lowerSrc, (int) lowerSrc, (int) upperSrc, (int) upperSrc);
    auto covers = _mm_packs_epi32 (cover, cover);
    covers = _mm_unpacklo_epi16 (covers, covers);
    const auto full = _mm_set1_epi16 (256);
    const auto mix = [&] (__m128i colour, __m128i weights, __m128i dst)
    {
        const auto s = _mm_mulhi_epu16 (colour, weights);
        const auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (s, 0xff), 0xff);
        return _mm_add_epi16 (_mm_mulhi_epu16 (dst, _mm_sub_epi16 (full, alpha)), s);
    };
    const auto dst = _mm_unpacklo_epi64 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (upper)),
                                         _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (lower)));
    const auto low = mix (_mm_unpacklo_epi8 (zero, colours), _mm_unpacklo_epi32 (covers, covers), _mm_unpacklo_epi8 (zero, dst));
    const auto high = mix (_mm_unpackhi_epi8 (zero, colours), _mm_unpackhi_epi32 (covers, covers), _mm_unpackhi_epi8 (zero, dst));
    const auto result = _mm_packus_epi16 (low, high);
    _mm_storel_epi64 (reinterpret_cast<__m128i*> (upper), result);
    _mm_storel_epi64 (reinterpret_cast<__m128i*> (lower), _mm_unpackhi_epi64 (result, result));
#else
    std::uint32_t* const pixel[4] = { upper, upper + 1, lower, lower + 1 };
    for (int lane = 0; lane < 4; ++lane)
        if (cover.lane[lane] != 0)
            blendPixel (*pixel[lane], lane < 2 ? upperSrc : lowerSrc, (std::uint32_t) cover.lane[lane]);
#endif
}

// Four pixels a shape covers whole.
inline void fillWhole (std::uint32_t* upper, std::uint32_t* lower, std::uint32_t upperSrc, std::uint32_t lowerSrc) noexcept
{
    if ((upperSrc & lowerSrc) >= 0xff000000u)
    {
        upper[0] = upper[1] = upperSrc;
        lower[0] = lower[1] = lowerSrc;
        return;
    }
    blend (upper, lower, upperSrc, lowerSrc, wholeCover());
}
} // namespace pixelquad
