#pragma once

#include <cstdint>
#include <vector>

#include <cstdio>
#include <cstdlib>

#include <juce_graphics/juce_graphics.h>
#include <jpeglib.h>
#include <zlib.h>

// Picture files for the outside-image tests and benchmarks: whole ones
// written by the framework's encoders, and the damaged shapes that once
// crashed the program (cut short, or with a header that claims too much).
namespace imageBytes
{
using Bytes = std::vector<std::uint8_t>;

// Colours that change from pixel to pixel, so that nothing compresses away.
inline juce::Image noise (int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Random random (7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xFF000000u));
    return picture;
}

inline Bytes encode (juce::ImageFileFormat& format, const juce::Image& picture)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream (picture, out);
    const auto* data = static_cast<const std::uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}

inline Bytes png (const juce::Image& picture)
{
    juce::PNGImageFormat format;
    return encode (format, picture);
}

inline Bytes jpeg (const juce::Image& picture)
{
    juce::JPEGImageFormat format;
    format.setQuality (0.9f);
    return encode (format, picture);
}

inline Bytes cut (Bytes bytes, std::size_t length)
{
    bytes.resize (std::min (length, bytes.size()));
    return bytes;
}

inline void putBe32 (Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (std::size_t) i] = (std::uint8_t) (v >> (24 - 8 * i));
}

// A PNG whose header claims another size, its checksum mended.
inline Bytes pngClaiming (Bytes b, std::uint32_t width, std::uint32_t height)
{
    putBe32 (b, 16, width);
    putBe32 (b, 20, height);
    putBe32 (b, 29, (std::uint32_t) crc32 (0, b.data() + 12, 17));
    return b;
}

// A PNG of `width` x `height` black pixels at 16 bits a channel with alpha:
// a few hundred kilobytes that inflate to eight bytes a pixel, the slowest
// picture within the limits to decode. Each row is compressed once, flushed
// whole, and repeated, so even the largest is made at once.
inline Bytes slowPng (std::uint32_t width, std::uint32_t height)
{
    Bytes b { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    const auto chunk = [&b] (const char* type, const Bytes& body)
    {
        b.resize (b.size() + 4);
        putBe32 (b, b.size() - 4, (std::uint32_t) body.size());
        const auto start = b.size();
        b.insert (b.end(), type, type + 4);
        b.insert (b.end(), body.begin(), body.end());
        b.resize (b.size() + 4);
        putBe32 (b, b.size() - 4, (std::uint32_t) crc32 (0, b.data() + start, (uInt) (b.size() - 4 - start)));
    };
    Bytes header (13, 0);
    putBe32 (header, 0, width);
    putBe32 (header, 4, height);
    header[8] = 16;
    header[9] = 6;
    chunk ("IHDR", header);

    const Bytes row ((std::size_t) width * 8 + 1, 0);
    const auto deflateRow = [&row] (int flush)
    {
        z_stream z {};
        deflateInit2 (&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        Bytes out (deflateBound (&z, (uLong) row.size()) + 16);
        z.next_in = const_cast<Bytef*> (row.data());
        z.avail_in = (uInt) row.size();
        z.next_out = out.data();
        z.avail_out = (uInt) out.size();
        deflate (&z, flush);
        out.resize (out.size() - z.avail_out);
        deflateEnd (&z);
        return out;
    };
    // A full flush leaves no reference to the row before, so the rows join.
    const auto middle = deflateRow (Z_FULL_FLUSH), last = deflateRow (Z_FINISH);
    const auto rowSum = adler32 (1, row.data(), (uInt) row.size());
    uLong sum = 1;
    Bytes data { 0x78, 0x01 };
    for (std::uint32_t y = 0; y < height; ++y)
    {
        const auto& piece = y + 1 < height ? middle : last;
        data.insert (data.end(), piece.begin(), piece.end());
        sum = adler32_combine (sum, rowSum, (z_off_t) row.size());
    }
    data.resize (data.size() + 4);
    putBe32 (data, data.size() - 4, (std::uint32_t) sum);
    chunk ("IDAT", data);
    chunk ("IEND", {});
    return b;
}

// A JPEG whose frame header claims another size.
inline Bytes jpegClaiming (Bytes b, int width, int height)
{
    for (std::size_t i = 2; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2))
        {
            b[i + 5] = (std::uint8_t) (height >> 8);
            b[i + 6] = (std::uint8_t) height;
            b[i + 7] = (std::uint8_t) (width >> 8);
            b[i + 8] = (std::uint8_t) width;
            break;
        }
    return b;
}

// Writes `v` into the `n` bytes of `b` from `at`, lowest byte first.
inline void putLittleEndian (Bytes& b, std::size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + (std::size_t) i] = (std::uint8_t) (v >> (8 * i));
}

// An uncompressed BMP of 24 or 32 bits, bottom row first unless `topDown`;
// pixel (x, y) is red x * 40, green y * 40, blue 200.
inline Bytes bmp (int width, int height, int bits, bool topDown = false)
{
    const int stride = (width * bits + 31) / 32 * 4;
    Bytes b (54 + (std::size_t) (stride * height), 0);
    const auto le = [&b] (std::size_t at, std::uint32_t v, int n) { putLittleEndian (b, at, v, n); };
    b[0] = 'B';
    b[1] = 'M';
    le (2, (std::uint32_t) b.size(), 4);
    le (10, 54, 4);
    le (14, 40, 4);
    le (18, (std::uint32_t) width, 4);
    le (22, (std::uint32_t) (topDown ? -height : height), 4);
    le (26, 1, 2);
    le (28, (std::uint32_t) bits, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto row = (std::size_t) (topDown ? y : height - 1 - y);
            auto* p = b.data() + 54 + row * (std::size_t) stride + (std::size_t) (x * bits / 8);
            p[0] = 200;
            p[1] = (std::uint8_t) (y * 40);
            p[2] = (std::uint8_t) (x * 40);
        }
    return b;
}

// The two 35-byte GIFs that got past the GIF reader's limits: a logical
// screen 65,535 pixels wide, and a first image with an LZW code size of 12.
inline Bytes gif35 (int screenWidth, int screenHeight, int codeSize)
{
    Bytes b { 'G', 'I', 'F', '8', '9', 'a' };
    const auto word = [&b] (int v)
    {
        b.push_back ((std::uint8_t) v);
        b.push_back ((std::uint8_t) (v >> 8));
    };
    word (screenWidth);
    word (screenHeight);
    b.insert (b.end(), { 0x80, 0, 0, 0, 0, 0, 255, 255, 255 }); // two colours
    b.push_back (0x2C);
    word (0);
    word (0);
    word (1);
    word (1);
    b.push_back (0);
    b.insert (b.end(), { (std::uint8_t) codeSize, 2, 0x44, 0x01, 0, 0x3B });
    return b;
}

inline Bytes wideGif() { return gif35 (65535, 65535, 2); }
inline Bytes codeSize12Gif() { return gif35 (16, 16, 12); }

// A 1 x 1 GIF of about `bytes` bytes of image descriptors of 12 bytes: each
// a frame with no data.
inline Bytes descriptorsGif (std::size_t bytes)
{
    auto b = gif35 (1, 1, 2);
    b.resize (19); // the header and its two colours
    const std::uint8_t frame[] { 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 0 };
    while (b.size() < bytes)
        b.insert (b.end(), std::begin (frame), std::end (frame));
    b.push_back (0x3B);
    return b;
}

// A 16 x 16 GIF of one image whose data is about `bytes` bytes of clear
// codes (9 bits each), then one pixel and the end code.
inline Bytes clearCodesGif (std::size_t bytes)
{
    auto b = gif35 (16, 16, 2);
    b.resize (19);
    b.insert (b.end(), { 0x2C, 0, 0, 0, 0, 16, 0, 16, 0, 0, 8 });
    Bytes packed;
    std::uint64_t bits = 0;
    int count = 0;
    const auto put = [&] (int code)
    {
        bits |= (std::uint64_t) code << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            packed.push_back ((std::uint8_t) bits);
    };
    while (packed.size() < bytes)
        put (256);
    put (1);
    put (257);
    if (count > 0)
        packed.push_back ((std::uint8_t) bits);
    for (std::size_t at = 0; at < packed.size(); at += 255)
    {
        const auto n = std::min<std::size_t> (255, packed.size() - at);
        b.push_back ((std::uint8_t) n);
        b.insert (b.end(), packed.begin() + (long) at, packed.begin() + (long) (at + n));
    }
    b.insert (b.end(), { 0, 0x3B });
    return b;
}

// A grey progressive JPEG of one component: an empty DC scan, then
// `refinements` AC refinement scans, each a few end-of-band runs that cover
// every block. Tiny, yet every scan visits every block.
inline Bytes progressiveJpeg (int width, int height, int refinements)
{
    Bytes b { 0xFF, 0xD8 };
    const auto segment = [&b] (std::uint8_t marker, std::initializer_list<std::uint8_t> body)
    {
        b.insert (b.end(), { 0xFF, marker, (std::uint8_t) ((body.size() + 2) >> 8), (std::uint8_t) (body.size() + 2) });
        b.insert (b.end(), body);
    };
    b.insert (b.end(), { 0xFF, 0xDB, 0, 67, 0 });
    b.insert (b.end(), 64, 1);
    segment (0xC2, { 8, (std::uint8_t) (height >> 8), (std::uint8_t) height, (std::uint8_t) (width >> 8),
                     (std::uint8_t) width, 1, 1, 0x11, 0 });
    // One code each, '0': DC category 0, and an end-of-band run of 2^14 plus
    // 14 more bits.
    segment (0xC4, { 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    segment (0xC4, { 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0 });
    segment (0xDA, { 1, 1, 0x00, 0, 0, 0x00 });

    const auto blocks = (std::int64_t) ((width + 7) / 8) * ((height + 7) / 8);
    Bytes runs;
    int filled = 0;
    std::uint8_t current = 0;
    const auto bit = [&] (int one)
    {
        current = (std::uint8_t) ((current << 1) | one);
        if (++filled < 8)
            return;
        runs.push_back (current);
        if (current == 0xFF)
            runs.push_back (0); // stuffed
        filled = 0;
        current = 0;
    };
    for (std::int64_t covered = 0; covered < blocks; covered += 32767)
    {
        bit (0);
        for (int i = 0; i < 14; ++i)
            bit (1);
    }
    while (filled != 0)
        bit (1);
    for (int scan = 0; scan < refinements; ++scan)
    {
        segment (0xDA, { 1, 1, 0x00, 1, 63, 0x10 });
        b.insert (b.end(), runs.begin(), runs.end());
    }
    b.insert (b.end(), { 0xFF, 0xD9 });
    return b;
}

// A full-colour progressive JPEG of noise as libjpeg writes one: its
// standard progression of ten scans.
inline Bytes progressiveLibjpeg (int width, int height)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest (&info, &out, &size);
    info.image_width = (JDIMENSION) width;
    info.image_height = (JDIMENSION) height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults (&info);
    jpeg_simple_progression (&info);
    jpeg_start_compress (&info, TRUE);
    std::vector<JSAMPLE> row ((std::size_t) width * 3);
    juce::Random random (3);
    while (info.next_scanline < info.image_height)
    {
        for (auto& sample : row)
            sample = (JSAMPLE) random.nextInt (256);
        JSAMPROW rows[] { row.data() };
        jpeg_write_scanlines (&info, rows, 1);
    }
    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);
    Bytes bytes (out, out + size);
    std::free (out);
    return bytes;
}

// A 32-bit BITFIELDS BMP of 2 x 1 pixels whose header is `headerSize` bytes
// (40 with the masks after it, 56, 108 or 124 with them inside) and whose
// masks are {red, green, blue, alpha}; the pixels are `left` and `right`.
inline Bytes bitfieldsBmp (std::uint32_t headerSize, std::uint32_t compression, const std::uint32_t (&masks)[4],
                           std::uint32_t left, std::uint32_t right)
{
    const std::size_t maskBytes = headerSize == 40 ? (compression == 6 ? 16 : 12) : 0;
    const auto offset = 14 + headerSize + maskBytes;
    Bytes b (offset + 8, 0);
    const auto le = [&b] (std::size_t at, std::uint32_t v, int n) { putLittleEndian (b, at, v, n); };
    b[0] = 'B';
    b[1] = 'M';
    le (2, (std::uint32_t) b.size(), 4);
    le (10, (std::uint32_t) offset, 4);
    le (14, headerSize, 4);
    le (18, 2, 4);
    le (22, 1, 4);
    le (26, 1, 2);
    le (28, 32, 2);
    le (30, compression, 4);
    const int count = headerSize == 40 ? (int) maskBytes / 4 : (headerSize >= 56 ? 4 : 3);
    for (int i = 0; i < count; ++i)
        le (54 + 4 * (std::size_t) i, masks[i], 4);
    le (offset, left, 4);
    le (offset + 4, right, 4);
    return b;
}
} // namespace imageBytes
