#include "engine/OutsideText.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace
{
using Byte = unsigned char;

bool isContinuation (Byte b) noexcept { return (b & 0xc0) == 0x80; }

// A String counts its bytes in int, and a replaced byte takes three; no
// reader takes anything near that much.
size_t withinStringLimit (size_t size) noexcept
{
    return juce::jmin (size, (size_t) std::numeric_limits<int>::max() / 3);
}

// How the bytes at text[i] read: a well-formed sequence (a NUL is not one),
// or the longest start of one that stops short, at least one byte.
struct Sequence
{
    size_t length;
    bool wellFormed;
};

Sequence readSequence (const Byte* text, size_t i, size_t size) noexcept
{
    const Byte b = text[i];
    if (b < 0x80)
        return { 1, b != 0 };

    size_t length = 0;
    Byte low = 0x80, high = 0xbf; // allowed range of the second byte
    if (b >= 0xc2 && b <= 0xdf) length = 2;
    else if (b == 0xe0) { length = 3; low = 0xa0; }
    else if (b == 0xed) { length = 3; high = 0x9f; } // no surrogates
    else if (b >= 0xe1 && b <= 0xef) length = 3;
    else if (b == 0xf0) { length = 4; low = 0x90; }
    else if (b >= 0xf1 && b <= 0xf3) length = 4;
    else if (b == 0xf4) { length = 4; high = 0x8f; } // nothing above U+10FFFF
    else return { 1, false };

    if (size - i < 2 || text[i + 1] < low || text[i + 1] > high)
        return { 1, false };
    for (size_t k = 2; k < length; ++k)
        if (size - i <= k || ! isContinuation (text[i + k]))
            return { k, false };
    return { length, true };
}

// Each ill-formed sequence and NUL replaced by U+FFFD.
std::string replacingIllFormed (const Byte* bytes, size_t size)
{
    static constexpr char replacement[] = "\xef\xbf\xbd";
    std::string out;
    out.reserve (size + 16);
    for (size_t i = 0; i < size;)
    {
        const auto sequence = readSequence (bytes, i, size);
        if (sequence.wellFormed)
            out.append (reinterpret_cast<const char*> (bytes + i), sequence.length);
        else
            out.append (replacement);
        i += sequence.length;
    }
    return out;
}

juce::String fromUtf8 (const Byte* bytes, size_t size)
{
    if (isWellFormedUtf8 (reinterpret_cast<const char*> (bytes), size))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) size);

    const auto out = replacingIllFormed (bytes, size);
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
        out += { (char) (0xc0 | (c >> 6)), (char) (0x80 | (c & 0x3f)) };
    else if (c < 0x10000)
        out += { (char) (0xe0 | (c >> 12)), (char) (0x80 | ((c >> 6) & 0x3f)), (char) (0x80 | (c & 0x3f)) };
    else
        out += { (char) (0xf0 | (c >> 18)), (char) (0x80 | ((c >> 12) & 0x3f)), (char) (0x80 | ((c >> 6) & 0x3f)),
                 (char) (0x80 | (c & 0x3f)) };
}

// UTF-16 after its byte-order mark: a pair of surrogates is one character; a
// lone surrogate, a NUL and an odd last byte each become U+FFFD.
juce::String fromUtf16 (const Byte* bytes, size_t size, bool bigEndian)
{
    const auto unitAt = [&] (size_t i) {
        return bigEndian ? (char32_t) ((bytes[i] << 8) | bytes[i + 1]) : (char32_t) ((bytes[i + 1] << 8) | bytes[i]);
    };
    std::string out;
    out.reserve (size + size / 2);
    size_t i = 0;
    for (; i + 1 < size; i += 2)
    {
        auto c = unitAt (i);
        if (c >= 0xd800 && c <= 0xdbff && i + 3 < size && unitAt (i + 2) >= 0xdc00 && unitAt (i + 2) <= 0xdfff)
        {
            c = 0x10000 + ((c - 0xd800) << 10) + (unitAt (i + 2) - 0xdc00);
            i += 2;
        }
        else if (c == 0 || (c >= 0xd800 && c <= 0xdfff))
        {
            c = 0xfffd;
        }
        appendUtf8 (out, c);
    }
    if (i < size)
        appendUtf8 (out, 0xfffd);
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}
} // namespace

bool isWellFormedUtf8 (const char* text, size_t size) noexcept
{
    // Nearly all of it is ASCII: eight bytes at a time while it is.
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    constexpr std::uint64_t lowBits = 0x0101010101010101ull;
    const auto* bytes = reinterpret_cast<const Byte*> (text);
    for (size_t i = 0; i < size;)
    {
        std::uint64_t eight = 0;
        if (size - i >= sizeof (eight))
        {
            std::memcpy (&eight, bytes + i, sizeof (eight));
            // No high bit set and no zero byte among the eight.
            if ((eight & highBits) == 0 && ((eight - lowBits) & ~eight & highBits) == 0)
            {
                i += sizeof (eight);
                continue;
            }
        }

        const auto sequence = readSequence (bytes, i, size);
        if (! sequence.wellFormed)
            return false;
        i += sequence.length;
    }
    return true;
}

juce::String textFromOutside (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    return fromUtf8 (static_cast<const Byte*> (data), withinStringLimit (size));
}

std::string_view utf8FromOutside (std::string_view bytes, std::string& converted)
{
    if (isWellFormedUtf8 (bytes))
        return bytes;
    converted = replacingIllFormed (reinterpret_cast<const Byte*> (bytes.data()), bytes.size());
    return converted;
}

juce::String documentFromOutside (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    const auto* bytes = static_cast<const Byte*> (data);
    size = withinStringLimit (size);

    if (size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
        return fromUtf16 (bytes + 2, size - 2, bytes[0] == 0xfe);

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
    return fromUtf8 (bytes, size);
}
