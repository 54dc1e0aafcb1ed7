#include "instruments/AudioChunkScreen.h"

#include <algorithm>
#include <cstdint>

#include <juce_core/juce_core.h>

#include "instruments/AudioFileEnd.h"

namespace
{
constexpr std::int64_t sizeNotHere = 0xffffffffLL; // an RF64 size kept in "ds64"
// What sox writes when it cannot seek back: a WAV's data size, and an AIFF's
// SSND size (0x7f000000 bytes of sound after the offset and block size).
constexpr std::int64_t soxPipeSize = 0x7ffff000LL;
constexpr std::int64_t soxAiffPipeSize = 0x7f000008LL;
constexpr int ds64MinimumSize = 28;

struct ChunkHeader
{
    juce::String id;
    std::uint32_t size = 0;
};

bool readHeader (juce::InputStream& stream, std::int64_t position, bool bigEndian, ChunkHeader& header)
{
    char bytes[8] {};
    if (! stream.setPosition (position) || stream.read (bytes, 8) != 8)
        return false;
    header.id = juce::String (bytes, 4);
    header.size = bigEndian ? juce::ByteOrder::bigEndianInt (bytes + 4) : juce::ByteOrder::littleEndianInt (bytes + 4);
    return true;
}

// The data size an RF64 file keeps in its "ds64" chunk (the first one), or
// -1 when that chunk is missing or does not fit.
std::int64_t rf64DataSize (juce::InputStream& stream, std::int64_t total)
{
    ChunkHeader ds64;
    if (! readHeader (stream, 12, false, ds64) || ds64.id != "ds64" || ds64.size < ds64MinimumSize
        || 20 + (std::int64_t) ds64.size > total)
        return -1;

    char sizes[16] {};
    if (stream.read (sizes, 16) != 16)
        return -1;
    const auto dataSize = (std::int64_t) juce::ByteOrder::littleEndianInt64 (sizes + 8);
    return dataSize >= 0 ? dataSize : -1;
}

// Tags appended to the file lie after its chunks: a walk that reaches them
// is done.
bool inTrailingTags (juce::InputStream& stream, std::int64_t position, std::int64_t total)
{
    return position < total && position >= endBeforeTrailingTags (stream);
}

bool riffChunksFit (juce::InputStream& stream, std::int64_t total, bool rf64, SoundInBytes& sound)
{
    const std::int64_t dataSize = rf64 ? rf64DataSize (stream, total) : 0;
    if (dataSize < 0)
        return false;

    std::int64_t position = 12;
    while (position + 8 <= total)
    {
        ChunkHeader chunk;
        if (! readHeader (stream, position, false, chunk))
            return false;

        auto size = (std::int64_t) chunk.size;
        // The reader takes an RF64 data chunk's size from "ds64" whenever it
        // gives one; any other chunk it reads at the size written here, so an
        // RF64 placeholder there would be read as 4 GB.
        if (rf64 && chunk.id == "data" && dataSize > 0)
            size = dataSize;
        else if (rf64 && size == sizeNotHere)
            return false;

        // Compared against what is left, so that a size near the 64-bit
        // maximum cannot overflow the sum. The sound itself may run past the
        // end (a copy cut short, a size never written): the reader reads it
        // from the stream a piece at a time and stops where the bytes do.
        if (size > total - position - 8)
        {
            if (chunk.id != "data")
                return inTrailingTags (stream, position, total);
            sound = { true, position + 8, std::max (position + 8, endBeforeTrailingTags (stream)), true,
                      ! rf64 && (size == sizeNotHere || size == soxPipeSize) };
            return true;
        }
        const auto end = position + 8 + size;
        if (chunk.id == "data")
            sound = { true, position + 8, end, false, false };
        position = end + (size & 1);
    }
    return true;
}

// A marker: id (2), position (4), then a Pascal string padded to an even
// length with its count byte. A comment: time stamp (4), marker id (2),
// count (2), then the text padded to an even length.
bool aiffTableFits (juce::InputStream& stream, const juce::String& id, std::int64_t start, std::int64_t end)
{
    if (! stream.setPosition (start))
        return false;
    const int count = (std::uint16_t) stream.readShortBigEndian();
    std::int64_t position = start + 2;
    for (int i = 0; i < count; ++i)
    {
        if (id == "MARK")
        {
            if (position + 7 > end || ! stream.setPosition (position + 6))
                return false;
            const int length = (std::uint8_t) stream.readByte();
            position += 7 + length + ((length & 1) == 0 ? 1 : 0);
        }
        else
        {
            if (position + 8 > end || ! stream.setPosition (position + 6))
                return false;
            const int length = (std::uint16_t) stream.readShortBigEndian();
            position += 8 + length + (length & 1);
        }
        if (position > end)
            return false;
    }
    return true;
}

bool aiffChunksFit (juce::InputStream& stream, std::int64_t total, SoundInBytes& sound)
{
    std::int64_t position = 12;
    while (position + 8 <= total)
    {
        ChunkHeader chunk;
        if (! readHeader (stream, position, true, chunk))
            return false;

        const auto size = (std::int64_t) chunk.size;
        const auto end = position + 8 + size;
        if (chunk.id == "SSND" && size >= 8)
        {
            // The sound follows the offset and block size, and as many bytes
            // as the offset says.
            if (! stream.setPosition (position + 8))
                return false;
            const auto start = position + 16 + (std::uint32_t) stream.readIntBigEndian();
            const bool runsPast = end > total;
            const auto soundEnd = runsPast ? endBeforeTrailingTags (stream) : end;
            sound = { true, std::min (start, soundEnd), soundEnd, runsPast, runsPast && size == soxAiffPipeSize };
            if (runsPast)
                return true;
        }
        if (end > total)
            return inTrailingTags (stream, position, total);
        if ((chunk.id == "MARK" || chunk.id == "COMT") && ! aiffTableFits (stream, chunk.id, position + 8, end))
            return false;
        position = end + (size & 1);
    }
    return true;
}
} // namespace

namespace
{
bool chunksFit (juce::InputStream& stream, SoundInBytes& sound)
{
    const auto total = stream.getTotalLength();
    char header[12] {};
    if (! stream.setPosition (0) || stream.read (header, 12) != 12)
        return true;

    const juce::String kind (header, 4);
    const juce::String form (header + 8, 4);
    if ((kind == "RIFF" || kind == "RF64") && form == "WAVE")
        return riffChunksFit (stream, total, kind == "RF64", sound);
    if (kind == "FORM" && (form == "AIFF" || form == "AIFC"))
        return aiffChunksFit (stream, total, sound);
    return true;
}
} // namespace

bool audioChunksFitStream (juce::InputStream& stream, SoundInBytes* sound)
{
    SoundInBytes found;
    const bool fit = chunksFit (stream, found);
    if (sound != nullptr)
        *sound = fit ? found : SoundInBytes {};
    return fit;
}
