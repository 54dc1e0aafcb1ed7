#include "instruments/AudioFileEnd.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The `count` bytes from `at`, or none when they could not all be read.
Bytes bytesAt (juce::InputStream& stream, std::int64_t at, std::int64_t count)
{
    if (at < 0 || count <= 0 || ! stream.setPosition (at))
        return {};
    Bytes bytes ((size_t) count);
    if (stream.read (bytes.data(), (int) count) != (int) count)
        return {};
    return bytes;
}

std::uint32_t littleEndian32 (const std::uint8_t* p)
{
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24);
}

// The bytes of the tag that ends at `end`, or 0 when none does.
std::int64_t tagEndingAt (juce::InputStream& stream, std::int64_t end)
{
    // ID3v1: "TAG" and 125 bytes of fields.
    if (const auto id3v1 = bytesAt (stream, end - 128, 3); id3v1.size() == 3 && std::memcmp (id3v1.data(), "TAG", 3) == 0)
        return 128;

    // APE (v1 or v2): a 32-byte footer whose size counts the items and the
    // footer; a v2 tag may also begin with a header of the same form.
    if (const auto ape = bytesAt (stream, end - 32, 32); ape.size() == 32 && std::memcmp (ape.data(), "APETAGEX", 8) == 0)
    {
        const auto flags = littleEndian32 (ape.data() + 20);
        const auto size = (std::int64_t) littleEndian32 (ape.data() + 12) + ((flags & 0x80000000u) != 0 ? 32 : 0);
        const bool isFooter = (flags & 0x20000000u) == 0;
        return isFooter && size >= 32 && size <= end ? size : 0;
    }

    // ID3v2 with a footer ("3DI"): header, frames and footer, the size
    // (syncsafe) counting the frames alone.
    if (const auto id3v2 = bytesAt (stream, end - 10, 10);
        id3v2.size() == 10 && std::memcmp (id3v2.data(), "3DI", 3) == 0 && id3v2[3] != 0xff && id3v2[4] != 0xff
        && ((id3v2[6] | id3v2[7] | id3v2[8] | id3v2[9]) & 0x80) == 0)
    {
        const auto size = 20 + ((std::int64_t) id3v2[6] << 21) + (id3v2[7] << 14) + (id3v2[8] << 7) + id3v2[9];
        return size <= end ? size : 0;
    }
    return 0;
}

// The last `most` bytes before the tags at the end of the stream (all of
// them when fewer); empty when they could not all be read.
Bytes lastBytes (juce::InputStream& stream, std::int64_t most)
{
    const auto end = endBeforeTrailingTags (stream);
    const auto count = std::min<std::int64_t> (end, most);
    return bytesAt (stream, end - count, count);
}

//==============================================================================
std::uint8_t crc8 (const std::uint8_t* data, size_t count)
{
    std::uint8_t crc = 0;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (std::uint8_t) ((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::uint16_t crc16 (const std::uint8_t* data, size_t count)
{
    std::uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= (std::uint16_t) (data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (std::uint16_t) ((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
    }
    return crc;
}

struct FlacStreamInfo
{
    std::int64_t maxBlockSize = 0;
    std::int64_t totalFrames = 0;
};

// STREAMINFO, after an ID3v2 tag when there is one.
std::optional<FlacStreamInfo> readStreamInfo (juce::InputStream& stream)
{
    std::uint8_t head[10] {};
    if (! stream.setPosition (0) || stream.read (head, 10) != 10)
        return {};
    std::int64_t start = 0;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        start = 10 + ((std::int64_t) (head[6] & 0x7f) << 21) + ((head[7] & 0x7f) << 14) + ((head[8] & 0x7f) << 7) + (head[9] & 0x7f);

    std::uint8_t info[42] {};
    if (! stream.setPosition (start) || stream.read (info, 42) != 42 || std::memcmp (info, "fLaC", 4) != 0
        || (info[4] & 0x7f) != 0)
        return {};
    const std::uint8_t* s = info + 8;
    FlacStreamInfo result;
    result.maxBlockSize = (s[2] << 8) | s[3];
    result.totalFrames = ((std::int64_t) (s[13] & 0x0f) << 32) | ((std::int64_t) s[14] << 24) | (s[15] << 16) | (s[16] << 8) | s[17];
    return result;
}

struct FrameHeader
{
    std::int64_t firstFrame = 0;
    std::int64_t blockSize = 0;
};

// The frame header at `at`, when the bytes there are one (its own CRC-8
// holds, no reserved value).
std::optional<FrameHeader> frameHeaderAt (const Bytes& bytes, size_t at, const FlacStreamInfo& info)
{
    const auto* p = bytes.data() + at;
    const auto left = bytes.size() - at;
    if (left < 6 || p[0] != 0xff || (p[1] & 0xfe) != 0xf8)
        return {};
    const bool variable = (p[1] & 1) != 0;
    const int blockCode = p[2] >> 4, rateCode = p[2] & 0x0f;
    const int channelCode = p[3] >> 4, sizeCode = (p[3] >> 1) & 7;
    if (blockCode == 0 || rateCode == 15 || channelCode > 10 || sizeCode == 3 || (p[3] & 1) != 0)
        return {};

    // The frame (or, for a variable block size, sample) number: UTF-8-like.
    size_t i = 4;
    int extra = 0;
    std::int64_t number = p[i];
    if (number >= 0x80)
    {
        int mask = 0x40;
        while (extra < 6 && (number & mask) != 0)
        {
            ++extra;
            mask >>= 1;
        }
        if (extra == 0 || (number & mask) != 0)
            return {};
        number &= mask - 1;
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i)
    {
        if (i >= left || (p[i] & 0xc0) != 0x80)
            return {};
        number = (number << 6) | (p[i] & 0x3f);
    }

    FrameHeader header;
    if (blockCode == 1)
        header.blockSize = 192;
    else if (blockCode <= 5)
        header.blockSize = 576LL << (blockCode - 2);
    else if (blockCode >= 8)
        header.blockSize = 256LL << (blockCode - 8);
    const int blockBytes = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
    const int rateBytes = rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14) ? 2 : 0;
    if (i + (size_t) (blockBytes + rateBytes) >= left)
        return {};
    if (blockBytes > 0)
        header.blockSize = 1 + (blockBytes == 1 ? p[i] : (p[i] << 8) | p[i + 1]);
    i += (size_t) (blockBytes + rateBytes);
    if (crc8 (p, i) != p[i])
        return {};

    header.firstFrame = variable ? number : number * info.maxBlockSize;
    return header;
}

// True when the frame from `from` ends just before `to` with its CRC-16.
bool frameEndsAt (const Bytes& bytes, size_t from, size_t to)
{
    if (to < from + 8)
        return false;
    const auto crc = crc16 (bytes.data() + from, to - from - 2);
    return crc == ((bytes[to - 2] << 8) | bytes[to - 1]);
}

// A frame header is at most 16 bytes: sync and codes (4), the frame number
// (up to 7), a block size (2), a sample rate (2) and its CRC-8.
constexpr size_t mostFrameHeaderBytes = 16;

// True when the frame from `from` ends where the bytes do, or just before the
// start of a header the cut left too short to be read as one.
bool frameEndsTheBytes (const Bytes& bytes, size_t from)
{
    if (frameEndsAt (bytes, from, bytes.size()))
        return true;
    for (size_t part = 1; part < mostFrameHeaderBytes && part < bytes.size(); ++part)
    {
        const auto at = bytes.size() - part;
        const bool syncStarts = bytes[at] == 0xff && (part == 1 || (bytes[at + 1] & 0xfe) == 0xf8);
        if (syncStarts && frameEndsAt (bytes, from, at))
            return true;
    }
    return false;
}

//==============================================================================
// An Ogg page's size from its header at `at`, or 0 when no page starts there.
size_t oggPageSize (const Bytes& bytes, size_t at)
{
    if (at + 27 > bytes.size() || std::memcmp (bytes.data() + at, "OggS", 4) != 0 || bytes[at + 4] != 0)
        return 0;
    const size_t segments = bytes[at + 26];
    if (at + 27 + segments > bytes.size())
        return 0;
    size_t body = 0;
    for (size_t s = 0; s < segments; ++s)
        body += bytes[at + 27 + s];
    return 27 + segments + body;
}
} // namespace

std::int64_t flacFramesTheBytesHold (juce::InputStream& stream)
{
    const auto info = readStreamInfo (stream);
    if (! info || info->maxBlockSize <= 0)
        return -1;

    // The largest frame (eight channels of 32-bit values, 65,536 of them)
    // hardly reaches 2 MB; a few frames fit in much less.
    const auto bytes = lastBytes (stream, 1 << 20);
    if (bytes.empty())
        return -1;

    // The last two frame headers: bytes of the audio can pass for one, so the
    // frames' own checksums say which end the file.
    std::optional<FrameHeader> last, previous;
    size_t lastAt = 0, previousAt = 0;
    for (size_t at = bytes.size(); at-- > 0 && ! previous;)
        if (auto header = frameHeaderAt (bytes, at, *info))
        {
            if (last)
            {
                previous = header;
                previousAt = at;
            }
            else
            {
                last = header;
                lastAt = at;
            }
        }

    if (last && frameEndsTheBytes (bytes, lastAt))
        return last->firstFrame + last->blockSize;
    if (last && previous && frameEndsAt (bytes, previousAt, lastAt))
        return last->firstFrame; // the last frame was cut off
    if (previous && frameEndsTheBytes (bytes, previousAt))
        return previous->firstFrame + previous->blockSize;
    return -1;
}

std::int64_t endBeforeTrailingTags (juce::InputStream& stream)
{
    auto end = stream.getTotalLength();
    // A file may carry more than one (an APE tag, then an ID3v1 one).
    for (int tags = 0; tags < 4 && end > 0; ++tags)
    {
        const auto size = tagEndingAt (stream, end);
        if (size == 0)
            break;
        end -= size;
    }
    return std::max<std::int64_t> (0, end);
}

bool oggEndsWhole (juce::InputStream& stream)
{
    // No page is longer than 27 + 255 + 255 * 255 bytes.
    const auto bytes = lastBytes (stream, 27 + 255 + 255 * 255);
    for (size_t at = 0; at < bytes.size(); ++at)
        if (const auto size = oggPageSize (bytes, at); size > 0 && at + size == bytes.size())
            return (bytes[at + 5] & 0x04) != 0;
    return false;
}
