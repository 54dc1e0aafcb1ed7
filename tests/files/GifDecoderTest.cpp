#include <gtest/gtest.h>

#include "files/images/GifDecoder.h"
#include "support/GifBytes.h"

namespace
{
constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;

std::vector<GifFrame> decode (const std::vector<std::uint8_t>& bytes, juce::String* refusal = nullptr,
                              const GifLimits& limits = {})
{
    std::vector<GifFrame> frames;
    decodeGif (frames, bytes.data(), bytes.size(), refusal, limits);
    return frames;
}

juce::uint32 argb (const GifFrame& frame, int x, int y) { return frame.image.getPixelAt (x, y).getARGB(); }
} // namespace

TEST (GifDecoder, RefusesWhatIsNoGifOrHasNothingToShow)
{
    const auto full = GifBytes (2, 2, { red, green }).image (0, 0, 2, 2, { 0, 1, 1, 0 }).finish();
    auto zeroWidth = full;
    zeroWidth[6] = zeroWidth[7] = 0;
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "empty", {} },
        { "twelve bytes", std::vector<std::uint8_t> (full.begin(), full.begin() + 12) },
        { "not GIF", [&] { auto b = full; b[0] = 'J'; return b; }() },
        { "zero width", zeroWidth },
        { "global table cut short", std::vector<std::uint8_t> (full.begin(), full.begin() + 15) },
        { "no image block", GifBytes (2, 2, { red }).finish() },
    };
    for (const auto& c : cases)
    {
        juce::String refusal;
        std::vector<GifFrame> frames;
        EXPECT_FALSE (decodeGif (frames, c.bytes.data(), c.bytes.size(), &refusal)) << c.what;
        EXPECT_TRUE (frames.empty()) << c.what;
        EXPECT_TRUE (refusal.isEmpty()) << c.what;
    }
    EXPECT_EQ (decode (full).size(), 1u);
}

TEST (GifDecoder, DelaysBecomeMillisecondsWithAFloorAndADefault)
{
    const struct { int hundredths; int ms; } cases[] = { { 0, 100 }, { 1, 20 }, { 5, 50 }, { 250, 2500 } };
    for (const auto& c : cases)
    {
        const auto frames = decode (GifBytes (1, 1, { red, green })
                                        .control (c.hundredths).image (0, 0, 1, 1, { 1 })
                                        .image (0, 0, 1, 1, { 0 }).finish());
        ASSERT_EQ (frames.size(), 2u);
        EXPECT_EQ (frames[0].delayMs, c.ms) << c.hundredths;
        // A graphic control applies to the next image only.
        EXPECT_EQ (frames[1].delayMs, 100);
    }
}

TEST (GifDecoder, InterlacedRowsLandInPassOrder)
{
    EXPECT_EQ (makeInterlacedRowOrder (10), (std::vector<int> { 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 }));
    EXPECT_TRUE (makeInterlacedRowOrder (0).empty());

    // Stored row r is painted in colour r: the picture shows colour r at row
    // order[r].
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 10; ++i)
        palette.push_back (i * 0x111111u);
    std::vector<int> rows { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const auto frames = decode (GifBytes (1, 10, palette).image (0, 0, 1, 10, rows, true).finish());
    ASSERT_EQ (frames.size(), 1u);
    const auto order = makeInterlacedRowOrder (10);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ (argb (frames[0], 0, order[(size_t) r]), 0xFF000000u | palette[(size_t) r]) << r;
}

TEST (GifDecoder, FramesComposeOnOneCanvasWithTransparencyAndDisposal)
{
    // An opaque red background. Frame 1 paints blue on the left and is
    // disposed to transparent (2); frame 2 paints green on the right over it.
    const auto cleared = decode (GifBytes (2, 1, { red, green, blue }, 0)
                                     .control (10, 2).image (0, 0, 1, 1, { 2 })
                                     .image (1, 0, 1, 1, { 1 }).finish());
    ASSERT_EQ (cleared.size(), 2u);
    EXPECT_EQ (argb (cleared[0], 0, 0), 0xFF0000FFu);
    EXPECT_EQ (argb (cleared[0], 1, 0), 0xFFFF0000u);
    EXPECT_EQ (argb (cleared[1], 0, 0), 0x00000000u); // a hole, not the background
    EXPECT_EQ (argb (cleared[1], 1, 0), 0xFF00FF00u);

    // Frame 1 fills blue; frame 2 paints green on the left but asks for the
    // canvas before it back (3), with its transparent index leaving the right
    // blue; frame 3 paints red on the right.
    const auto restored = decode (GifBytes (2, 1, { red, green, blue })
                                      .image (0, 0, 2, 1, { 2, 2 })
                                      .control (10, 3, 0).image (0, 0, 2, 1, { 1, 0 })
                                      .image (1, 0, 1, 1, { 0 }).finish());
    ASSERT_EQ (restored.size(), 3u);
    EXPECT_EQ (argb (restored[1], 0, 0), 0xFF00FF00u);
    EXPECT_EQ (argb (restored[1], 1, 0), 0xFF0000FFu);
    EXPECT_EQ (argb (restored[2], 0, 0), 0xFF0000FFu);
    EXPECT_EQ (argb (restored[2], 1, 0), 0xFFFF0000u);
}

TEST (GifDecoder, WithoutAColourTableEveryPixelStaysTransparent)
{
    const auto frames = decode (GifBytes (2, 2).image (0, 0, 2, 2, { 0, 1, 2, 3 }).image (0, 0, 2, 2, { 3, 3, 3, 3 }).finish());
    ASSERT_EQ (frames.size(), 2u);
    for (const auto& frame : frames)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ (argb (frame, x, y), 0u);
}

TEST (GifDecoder, ALocalTableServesItsImageOnly)
{
    const auto frames = decode (GifBytes (1, 1, { red, green })
                                    .image (0, 0, 1, 1, { 1 }, false, { blue, blue })
                                    .image (0, 0, 1, 1, { 1 }).finish());
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (argb (frames[0], 0, 0), 0xFF0000FFu);
    EXPECT_EQ (argb (frames[1], 0, 0), 0xFF00FF00u);
}

TEST (GifDecoder, LzwCodesDecodeTheirStrings)
{
    // Minimum size 2: clear 4, end 5, first free code 6, codes of 3 bits.
    const struct
    {
        const char* what;
        std::vector<int> codes;
        std::size_t maxCount;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        // 6 is the next free code: the previous string and its first index.
        { "code equal to next", { 4, 1, 6, 5 }, 16, { 1, 1, 1 } },
        { "defined entry", { 4, 1, 2, 6, 5 }, 16, { 1, 2, 1, 2 } },
        { "stops at the count", { 4, 1, 2, 6, 5 }, 3, { 1, 2, 1 } },
        { "beyond next stops", { 4, 3, 7, 0 }, 16, { 3 } },
        { "a few clear codes with no pixel between", { 4, 4, 4, 1, 4, 4, 2, 5 }, 16, { 1, 2 } },
        // Megabytes of them would cost seconds: the image ends there.
        { "thousands of clear codes with no pixel between", [] { std::vector<int> c (5000, 4); c.insert (c.end(), { 1, 5 }); return c; }(),
          16, {} },
    };
    for (const auto& c : cases)
    {
        std::vector<std::uint8_t> bytes ((c.codes.size() * 3 + 7) / 8);
        for (std::size_t i = 0, bit = 0; i < c.codes.size(); ++i)
            for (int b = 0; b < 3; ++b, ++bit)
                if ((c.codes[i] >> b) & 1)
                    bytes[bit / 8] |= (std::uint8_t) (1 << (bit % 8));
        std::vector<std::uint8_t> out;
        decodeLzw (bytes, out, 2, c.maxCount);
        EXPECT_EQ (out, c.expected) << c.what;
    }
}

TEST (GifDecoder, ADamagedFileKeepsTheFramesBeforeTheDamage)
{
    const auto whole = GifBytes (2, 1, { red, green }).image (0, 0, 2, 1, { 1, 1 }).image (0, 0, 2, 1, { 0, 0 }).finish();
    // Cut inside the second image's data: its frame is made from what is left.
    const std::vector<std::uint8_t> cut (whole.begin(), whole.end() - 4);
    const auto frames = decode (cut);
    ASSERT_GE (frames.size(), 1u);
    EXPECT_EQ (argb (frames[0], 0, 0), 0xFF00FF00u);
    EXPECT_EQ (argb (frames[0], 1, 0), 0xFF00FF00u);

    // An impossible minimum code size ends the parse before that image.
    auto badSize = GifBytes (1, 1, { red }).image (0, 0, 1, 1, { 0 }).descriptor (0, 0, 1, 1).finish();
    badSize.insert (badSize.end() - 1, { 12, 0 });
    EXPECT_EQ (decode (badSize).size(), 1u);
}

TEST (GifDecoder, AFileOverALimitIsRefusedWholeWithAReason)
{
    GifLimits small;
    small.maxFrames = 2;
    small.maxPixelBytes = 2 * 2 * 4 * 4; // four canvases of 2 x 2: two frames and the canvas and its copy

    auto tooTall = GifBytes (2, 2, { red, green }).image (0, 0, 2, 2, { 0, 1, 1, 0 }).finish();
    tooTall[8] = 0x01;
    tooTall[9] = 0x41; // 16641 rows

    const auto oneImage = [] (GifBytes&& gif, int n)
    {
        for (int i = 0; i < n; ++i)
            gif.image (0, 0, 2, 2, { 0, 1, 0, 1 });
        return gif.finish();
    };
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        GifLimits limits;
        const char* reason;
    } cases[] = {
        { "too many frames", oneImage (GifBytes (2, 2, { red, green }), 3), small, "frames" },
        { "too many pixel bytes", oneImage (GifBytes (2, 2, { red, green }), 3), GifLimits { small.maxPixelBytes, 100 }, "MB" },
        { "image outside the screen", GifBytes (2, 2, { red, green }).image (1, 1, 2, 2, { 0, 1, 0, 1 }).finish(), {}, "outside" },
        { "a huge screen", GifBytes (16384, 16384, { red }).image (0, 0, 1, 1, { 0 }).finish(), {}, "MB" },
        { "a screen over 16384", tooTall, {}, "16384 on a side" },
        { "a screen over 16384 and no image", GifBytes (65535, 1, { red }).finish(), {}, "65535 x 1" },
    };
    for (const auto& c : cases)
    {
        std::vector<GifFrame> frames (1); // what the caller had stays as it was
        juce::String refusal;
        EXPECT_FALSE (decodeGif (frames, c.bytes.data(), c.bytes.size(), &refusal, c.limits)) << c.what;
        EXPECT_EQ (frames.size(), 1u) << c.what;
        EXPECT_TRUE (refusal.contains (c.reason)) << c.what << ": " << refusal;
    }
    // Within the limits the same shapes decode.
    EXPECT_EQ (decode (oneImage (GifBytes (2, 2, { red, green }), 2), nullptr, small).size(), 2u);
}
