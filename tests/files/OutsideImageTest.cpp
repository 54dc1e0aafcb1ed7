#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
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
        { "BMP of overlapping masks", imageBytes::bitfieldsBmp (108, 3, { 0xFF0000, 0xFFFF00, 0xFF, 0 }, 0, 0), "masks" },
        { "BMP of a mask with a gap", imageBytes::bitfieldsBmp (40, 3, { 0xF0F000, 0xF00, 0xFF, 0 }, 0, 0), "masks" },
        { "BMP with no red", imageBytes::bitfieldsBmp (124, 3, { 0, 0xFF00, 0xFF, 0 }, 0, 0), "masks" },
        { "BMP cut in its masks", imageBytes::cut (imageBytes::bitfieldsBmp (40, 3, { 0xFF0000, 0xFF00, 0xFF, 0 }, 0, 0), 60),
          "damaged" },
        { "BMP of 24 bits with masks", [] { auto b = imageBytes::bmp (2, 2, 24); b[30] = 3; return b; }(),
          "uncompressed 24- and 32-bit" },
        { "GIF of 16 MB of image descriptors", imageBytes::descriptorsGif (std::size_t { 16 } << 20), "4096 frames" },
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

// As image editors write 32-bit pictures: the channels where the masks say,
// alpha when there is a mask for it and a pixel uses it.
TEST (OutsideImage, BitfieldsBmpsReadTheirChannelMasks)
{
    const struct
    {
        const char* what;
        std::uint32_t headerSize, compression;
        std::uint32_t masks[4];
        std::uint32_t left, right;
        juce::uint32 leftArgb, rightArgb;
    } cases[] = {
        { "masks after the header", 40, 3, { 0xFF0000, 0xFF00, 0xFF, 0 }, 0x00112233, 0xFF445566, 0xFF112233, 0xFF445566 },
        { "alpha masks after the header", 40, 6, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, 0xFF112233, 0x00445566,
          0xFF112233, 0x00000000 },
        { "V3, channels the other way", 56, 3, { 0xFF, 0xFF00, 0xFF0000, 0 }, 0x00112233, 0, 0xFF332211, 0xFF000000 },
        { "V4 with alpha", 108, 3, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, 0xFFFF0000, 0x0000FF00, 0xFFFF0000, 0x00000000 },
        { "V5 alpha all zero: opaque", 124, 3, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, 0x00FF0000, 0x000000FF,
          0xFFFF0000, 0xFF0000FF },
        { "V5 of ten bits a channel", 124, 3, { 0x3FF00000, 0xFFC00, 0x3FF, 0 }, 0x3FF00000, 0x000FFFFF, 0xFFFF0000,
          0xFF00FFFF },
        { "V5 of 5-6-5", 124, 3, { 0xF800, 0x7E0, 0x1F, 0 }, 0xF800, 0x0410, 0xFFFF0000, 0xFF008284 },
    };
    for (const auto& c : cases)
    {
        const auto read = decode (imageBytes::bitfieldsBmp (c.headerSize, c.compression, c.masks, c.left, c.right));
        ASSERT_TRUE (read.image.isValid()) << c.what << ": " << read.refusal;
        EXPECT_EQ (read.image.getBounds(), juce::Rectangle<int> (2, 1)) << c.what;
        EXPECT_EQ (argb (read.image, 0, 0), c.leftArgb) << c.what;
        EXPECT_EQ (argb (read.image, 1, 0), c.rightArgb) << c.what;
    }
}

// Each scan of a progressive JPEG visits every block of its components,
// however few bytes it has: the scans' work is bounded, not only their
// number, and a real progressive file is well within the bound.
TEST (OutsideImage, AJpegsScansAreBoundedByTheirWork)
{
    const auto threadCpuMs = []
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    };
    const auto start = threadCpuMs();
    const auto costly = decode (imageBytes::progressiveJpeg (16384, 4096, 255));
    const auto ms = threadCpuMs() - start;
    EXPECT_FALSE (costly.image.isValid());
    EXPECT_TRUE (costly.refusal.contains ("too many scans")) << costly.refusal;
    // About 0.8 s of this thread's time on a quiet machine, well over 1 s on
    // a busy one; unbounded, the same file took 12 s.
    EXPECT_LT (ms, 2500.0 * sanitizerSlowdown);

    const struct
    {
        const char* what;
        imageBytes::Bytes bytes;
        int width;
    } shown[] = {
        { "255 scans of a smaller picture", imageBytes::progressiveJpeg (1024, 1024, 255), 1024 },
        { "a standard progression", imageBytes::progressiveLibjpeg (2048, 1024), 2048 },
    };
    for (const auto& c : shown)
    {
        const auto read = decode (c.bytes);
        EXPECT_TRUE (read.image.isValid()) << c.what << ": " << read.refusal;
        EXPECT_EQ (read.image.getWidth(), c.width) << c.what;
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
        EXPECT_LT (ms, 250.0 * sanitizerSlowdown) << h.what;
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
