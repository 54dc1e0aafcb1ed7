#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Four neighbouring pixels of a layer row painted at once: how much of each
// a shape covers, and the blend of one colour over them by those amounts.
// A dense frame fills millions of such pixels, so these run four lanes side
// by side where the processor allows, and lane by lane where it does not
// (both give the same pixels).
namespace pixelquad
{
// Each lane is one pixel column sampled at two x positions; each sample's
// shape is the span [top, bottom) less, for outlines, the hole
// [holeTop, holeBottom) inside it. An absent sample is an empty span.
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

#if defined(__SSE2__)
using Cover = __m128i;
#else
struct Cover
{
    std::int32_t lane[4];
};
#endif

// The coverage (0..256) of the pixel row [y, y + 1) in each lane.
inline Cover coverRow (const Spans& s, float y) noexcept
{
#if defined(__SSE2__)
    const auto rowTop = _mm_set1_ps (y), rowBottom = _mm_set1_ps (y + 1.0f), zero = _mm_setzero_ps();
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
    const auto overlap = [y] (float top, float bottom) { return std::max (0.0f, std::min (bottom, y + 1.0f) - std::max (top, y)); };
    Cover cover;
    for (int lane = 0; lane < 4; ++lane)
    {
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
#if defined(__SSE2__)
    return _mm_set1_epi32 (256);
#else
    return Cover { { 256, 256, 256, 256 } };
#endif
}

inline bool isEmpty (const Cover& cover) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (cover, _mm_setzero_si128())) == 0xffff;
#else
    return cover.lane[0] == 0 && cover.lane[1] == 0 && cover.lane[2] == 0 && cover.lane[3] == 0;
#endif
}

// `src` (premultiplied) over the four pixels at d, each weighted by its
// lane's cover.
inline void blend (std::uint32_t* d, std::uint32_t src, const Cover& cover) noexcept
{
#if defined(__SSE2__)
    const auto zero = _mm_setzero_si128();
    const auto colour = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) src), zero);
    auto covers = _mm_packs_epi32 (cover, cover);
    covers = _mm_unpacklo_epi16 (covers, covers);
    const auto full = _mm_set1_epi16 (256);
    const auto mix = [&] (__m128i weights, __m128i dst)
    {
        const auto s = _mm_srli_epi16 (_mm_mullo_epi16 (colour, weights), 8);
        const auto alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (s, 0xff), 0xff);
        return _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (dst, _mm_sub_epi16 (full, alpha)), 8), s);
    };
    const auto dst = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (d));
    const auto low = mix (_mm_unpacklo_epi32 (covers, covers), _mm_unpacklo_epi8 (dst, zero));
    const auto high = mix (_mm_unpackhi_epi32 (covers, covers), _mm_unpackhi_epi8 (dst, zero));
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (d), _mm_packus_epi16 (low, high));
#else
    for (int lane = 0; lane < 4; ++lane)
        if (cover.lane[lane] != 0)
            blendPixel (d[lane], src, (std::uint32_t) cover.lane[lane]);
#endif
}

// The same for the first `lanes` pixels only, at the right edge of a row.
inline void blend (std::uint32_t* d, int lanes, std::uint32_t src, const Cover& cover) noexcept
{
    if (lanes >= 4)
    {
        blend (d, src, cover);
        return;
    }
    std::uint32_t quad[4] {};
    std::memcpy (quad, d, (size_t) lanes * 4);
    blend (quad, src, cover);
    std::memcpy (d, quad, (size_t) lanes * 4);
}

// Four pixels a shape covers whole, in one colour.
inline void fillWhole (std::uint32_t* d, std::uint32_t src) noexcept
{
    if (src >= 0xff000000u)
    {
        d[0] = d[1] = d[2] = d[3] = src;
        return;
    }
    blend (d, src, wholeCover());
}
} // namespace pixelquad
