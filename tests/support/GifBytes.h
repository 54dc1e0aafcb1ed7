#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Small GIF files written byte by byte, for the decoder's and the drop's
// tests. Image data is written with a clear code before every second
// literal, so every code keeps the minimum size plus one bit and each index
// is a code of its own; `codes` writes any code sequence at a fixed size.
class GifBytes
{
public:
    // A palette of opaque colours 0xRRGGBB; none leaves out the table.
    GifBytes (int width, int height, std::vector<std::uint32_t> palette = {}, int background = 0)
    {
        bytes = { 'G', 'I', 'F', '8', '9', 'a' };
        word (width);
        word (height);
        const int bits = tableBits (palette.size());
        bytes.push_back ((std::uint8_t) (palette.empty() ? 0 : 0x80 | (bits - 1)));
        bytes.push_back ((std::uint8_t) background);
        bytes.push_back (0);
        table (palette, bits);
    }

    // A graphic-control extension: delay in hundredths of a second.
    GifBytes& control (int delay, int disposal = 0, int transparent = -1)
    {
        bytes.insert (bytes.end(), { 0x21, 0xF9, 4 });
        bytes.push_back ((std::uint8_t) ((disposal << 2) | (transparent >= 0 ? 1 : 0)));
        word (delay);
        bytes.push_back ((std::uint8_t) (transparent >= 0 ? transparent : 0));
        bytes.push_back (0);
        return *this;
    }

    GifBytes& image (int left, int top, int width, int height, const std::vector<int>& indices,
                     bool interlaced = false, std::vector<std::uint32_t> localPalette = {})
    {
        descriptor (left, top, width, height, interlaced, localPalette);
        const int minCodeSize = 4;
        std::vector<int> codes;
        for (size_t i = 0; i < indices.size(); ++i)
        {
            if (i % 2 == 0)
                codes.push_back (1 << minCodeSize);
            codes.push_back (indices[i]);
        }
        codes.push_back ((1 << minCodeSize) + 1);
        data (minCodeSize, codes, minCodeSize + 1);
        return *this;
    }

    // Codes of `size` bits, least significant bit first, as sub-blocks.
    GifBytes& data (int minCodeSize, const std::vector<int>& codes, int size)
    {
        bytes.push_back ((std::uint8_t) minCodeSize);
        std::vector<std::uint8_t> packed;
        std::size_t bit = 0;
        for (const auto code : codes)
            for (int b = 0; b < size; ++b, ++bit)
            {
                if (bit / 8 >= packed.size())
                    packed.push_back (0);
                if ((code >> b) & 1)
                    packed[bit / 8] |= (std::uint8_t) (1 << (bit % 8));
            }
        for (std::size_t at = 0; at < packed.size(); at += 255)
        {
            const auto length = std::min<std::size_t> (255, packed.size() - at);
            bytes.push_back ((std::uint8_t) length);
            bytes.insert (bytes.end(), packed.begin() + (long) at, packed.begin() + (long) (at + length));
        }
        bytes.push_back (0);
        return *this;
    }

    GifBytes& descriptor (int left, int top, int width, int height, bool interlaced = false,
                          const std::vector<std::uint32_t>& localPalette = {})
    {
        bytes.push_back (0x2C);
        word (left);
        word (top);
        word (width);
        word (height);
        const int bits = tableBits (localPalette.size());
        bytes.push_back ((std::uint8_t) ((localPalette.empty() ? 0 : 0x80 | (bits - 1)) | (interlaced ? 0x40 : 0)));
        table (localPalette, bits);
        return *this;
    }

    std::vector<std::uint8_t> finish() const
    {
        auto out = bytes;
        out.push_back (0x3B);
        return out;
    }

    std::vector<std::uint8_t> bytes;

private:
    void word (int v)
    {
        bytes.push_back ((std::uint8_t) (v & 0xFF));
        bytes.push_back ((std::uint8_t) ((v >> 8) & 0xFF));
    }

    static int tableBits (std::size_t entries)
    {
        int bits = 1;
        while ((std::size_t) (1 << bits) < entries)
            ++bits;
        return bits;
    }

    void table (const std::vector<std::uint32_t>& palette, int bits)
    {
        if (palette.empty())
            return;
        for (int i = 0; i < (1 << bits); ++i)
        {
            const auto rgb = i < (int) palette.size() ? palette[(size_t) i] : 0u;
            bytes.insert (bytes.end(), { (std::uint8_t) (rgb >> 16), (std::uint8_t) (rgb >> 8), (std::uint8_t) rgb });
        }
    }
};
