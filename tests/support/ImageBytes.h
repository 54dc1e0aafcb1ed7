#pragma once

#include <cstdint>
#include <vector>

#include <juce_graphics/juce_graphics.h>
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

// An uncompressed BMP of 24 or 32 bits, bottom row first unless `topDown`;
// pixel (x, y) is red x * 40, green y * 40, blue 200.
inline Bytes bmp (int width, int height, int bits, bool topDown = false)
{
    const int stride = (width * bits + 31) / 32 * 4;
    Bytes b (54 + (std::size_t) (stride * height), 0);
    const auto le = [&b] (std::size_t at, std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b[at + (std::size_t) i] = (std::uint8_t) (v >> (8 * i));
    };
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
} // namespace imageBytes
