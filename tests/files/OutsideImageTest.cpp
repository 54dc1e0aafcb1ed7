#include <gtest/gtest.h>

#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

#include "files/images/OutsideImage.h"
#include "support/ImageBytes.h"
#include "support/SanitizerSlowdown.h"

// Pictures from outside: the bytes pick the decoder, every header is held to
// the limits before a pixel is made, and a damaged file is refused with a
// reason, never handed to a decoder that can crash.

namespace
{
using imageBytes::Bytes;

OutsideImage decode (const Bytes& b) { return decodeOutsideImage (b.data(), b.size()); }

juce::uint32 argb (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

// Every hostile shape in the suite: each must be refused with its reason.
struct Hostile
{
    const char* what;
    Bytes bytes;
    const char* reason;
};

std::vector<Hostile> hostileFiles()
{
    const auto png = imageBytes::png (imageBytes::noise (64, 64));
    const auto jpeg = imageBytes::jpeg (imageBytes::noise (64, 64));
    auto bmp8 = imageBytes::bmp (2, 2, 24);
    bmp8[28] = 8;
    auto rle = imageBytes::bmp (2, 2, 24);
    rle[30] = 1;
    return {
        { "PNG cut to 74 bytes", imageBytes::cut (png, 74), "damaged" },
        { "PNG cut in its pixels", imageBytes::cut (png, png.size() / 2), "damaged" },
        { "PNG claiming 20000 x 10", imageBytes::pngClaiming (png, 20000, 10), "20000 x 10 pixels" },
        { "PNG claiming 16384 x 16384", imageBytes::pngClaiming (png, 16384, 16384), "256 MB" },
        { "JPEG cut to 300 bytes", imageBytes::cut (jpeg, 300), "damaged" },
        { "JPEG cut in its scan", imageBytes::cut (jpeg, jpeg.size() / 2), "damaged" },
        { "JPEG claiming 16000 x 16000", imageBytes::jpegClaiming (jpeg, 16000, 16000), "256 MB" },
        { "JPEG claiming 0 x 0", imageBytes::jpegClaiming (jpeg, 0, 0), "damaged" },
        { "GIF 65535 pixels wide", imageBytes::wideGif(), "65535 x 65535 pixels" },
        { "GIF with an LZW code size of 12", imageBytes::codeSize12Gif(), "damaged" },
        { "BMP of 8 bits", bmp8, "uncompressed 24- and 32-bit" },
        { "BMP run-length encoded", rle, "uncompressed 24- and 32-bit" },
        { "BMP cut short", imageBytes::cut (imageBytes::bmp (30, 30, 24), 400), "damaged" },
        { "BMP claiming 20000 rows", [] { auto b = imageBytes::bmp (2, 2, 32); b[22] = 0x20; b[23] = 0x4E; return b; }(),
          "2 x 20000 pixels" },
        { "text", { 'h', 'e', 'l', 'l', 'o' }, "not a PNG, JPEG, GIF or BMP" },
        { "nothing", {}, "not a PNG, JPEG, GIF or BMP" },
    };
}
} // namespace

TEST (OutsideImage, WholePicturesOfEveryKindDecodeWithTheirPixels)
{
    auto picture = imageBytes::noise (9, 7);
    picture.setPixelAt (1, 2, juce::Colour (0x80402010)); // half transparent
    const auto fromPng = decode (imageBytes::png (picture));
    ASSERT_TRUE (fromPng.image.isValid()) << fromPng.refusal;
    EXPECT_EQ (fromPng.image.getBounds(), picture.getBounds());
    EXPECT_EQ (fromPng.image.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (argb (fromPng.image, 8, 6), argb (picture, 8, 6));
    // Half transparent, premultiplied once: within the rounding of eight bits.
    const auto half = fromPng.image.getPixelAt (1, 2);
    EXPECT_EQ (half.getAlpha(), 0x80);
    EXPECT_NEAR (half.getRed(), 0x40, 4);
    EXPECT_NEAR (half.getGreen(), 0x20, 4);
    EXPECT_NEAR (half.getBlue(), 0x10, 4);

    const auto fromJpeg = decode (imageBytes::jpeg (juce::Image (juce::Image::RGB, 16, 8, true)));
    ASSERT_TRUE (fromJpeg.image.isValid()) << fromJpeg.refusal;
    EXPECT_EQ (fromJpeg.image.getWidth(), 16);
    EXPECT_EQ (fromJpeg.image.getHeight(), 8);
    EXPECT_EQ (fromJpeg.image.getPixelAt (5, 5).getAlpha(), 255);
    EXPECT_LT (fromJpeg.image.getPixelAt (5, 5).getBrightness(), 0.05f);

    // BMP rows are padded to four bytes and stored either way up.
    for (const auto& [bits, topDown] : { std::pair { 24, false }, std::pair { 32, true } })
    {
        const auto fromBmp = decode (imageBytes::bmp (3, 2, bits, topDown));
        ASSERT_TRUE (fromBmp.image.isValid()) << bits << ": " << fromBmp.refusal;
        EXPECT_EQ (fromBmp.image.getWidth(), 3);
        EXPECT_EQ (argb (fromBmp.image, 0, 0), 0xFF0000C8u) << bits;
        EXPECT_EQ (argb (fromBmp.image, 2, 1), 0xFF5028C8u) << bits;
    }
}

TEST (OutsideImage, TheBytesPickTheDecoderNotTheName)
{
    EXPECT_EQ (sniffImageKind ("GIF89a", 6), ImageFileKind::gif);
    EXPECT_EQ (sniffImageKind ("\x89PNG\r\n\x1a\n", 8), ImageFileKind::png);
    EXPECT_EQ (sniffImageKind ("\xff\xd8\xff\xe0", 4), ImageFileKind::jpeg);
    EXPECT_EQ (sniffImageKind ("BM", 2), ImageFileKind::bmp);
    EXPECT_EQ (sniffImageKind ("\x89PNG", 4), ImageFileKind::unknown);

    // A GIF named ".png" meets the GIF reader's limits and animates.
    const auto folder = juce::File::createTempFile ("outside-image");
    ASSERT_TRUE (folder.createDirectory());
    const auto renamed = folder.getChildFile ("wide.png");
    const auto bytes = imageBytes::wideGif();
    ASSERT_TRUE (renamed.replaceWithData (bytes.data(), bytes.size()));
    const auto read = readOutsideImage (renamed);
    EXPECT_FALSE (read.image.isValid());
    EXPECT_TRUE (read.refusal.contains ("65535")) << read.refusal;
    folder.deleteRecursively();
}

TEST (OutsideImage, DamagedAndOversizedFilesAreRefusedWithTheirReasonQuickly)
{
    for (const auto& h : hostileFiles())
    {
        const auto start = std::chrono::steady_clock::now();
        const auto read = decode (h.bytes);
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE (read.image.isValid()) << h.what;
        EXPECT_TRUE (read.frames.empty()) << h.what;
        EXPECT_TRUE (read.refusal.contains (h.reason)) << h.what << ": " << read.refusal;
        EXPECT_LT (ms, 250.0) << h.what;
    }
}

// A sanitizer's shadow memory counts against the limit: that build skips it.
#if ! defined(NOCTAVELLE_TEST_SHADOW_MEMORY)
// Refusing is done from the header: in a process that cannot grow by more
// than 64 MB, every hostile file is still refused, and a picture that is
// allowed still decodes.
TEST (OutsideImageDeathTest, RefusingNeedsNoMoreThanAFewMegabytes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto files = hostileFiles();
    EXPECT_EXIT (
        {
            // The data segment as it is now, plus 64 MB.
            const auto statm = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), " ", "");
            rlimit limit {};
            getrlimit (RLIMIT_DATA, &limit);
            limit.rlim_cur = (rlim_t) statm[5].getLargeIntValue() * (rlim_t) getpagesize() + (64u << 20);
            setrlimit (RLIMIT_DATA, &limit);
            int refused = 0;
            for (const auto& h : files)
                refused += decode (h.bytes).refusal.contains (h.reason) ? 1 : 0;
            const bool smallStillDecodes = decode (imageBytes::png (imageBytes::noise (32, 32))).image.isValid();
            std::exit (refused == (int) files.size() && smallStillDecodes ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}
#endif
