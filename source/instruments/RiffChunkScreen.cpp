#include "instruments/RiffChunkScreen.h"

#include <juce_core/juce_core.h>

namespace
{
std::uint32_t readLittleEndian32 (const char* bytes)
{
    return juce::ByteOrder::littleEndianInt (bytes);
}
} // namespace

bool riffChunksFitStream (juce::InputStream& stream)
{
    const auto total = stream.getTotalLength();
    char header[12] {};
    if (! stream.setPosition (0) || stream.read (header, 12) != 12)
        return true;

    const juce::String kind (header, 4);
    if ((kind != "RIFF" && kind != "RF64") || juce::String (header + 8, 4) != "WAVE")
        return true;

    // RF64 keeps its real sizes in "ds64" and writes 0xffffffff in the
    // chunks they belong to; those are the reader's to check.
    const bool rf64 = kind == "RF64";
    std::int64_t position = 12;
    while (position + 8 <= total)
    {
        char chunk[8] {};
        if (! stream.setPosition (position) || stream.read (chunk, 8) != 8)
            return false;

        const auto size = (std::int64_t) readLittleEndian32 (chunk + 4);
        if (rf64 && size == 0xffffffffLL)
            return true;
        const auto end = position + 8 + size;
        if (end > total)
            return false;
        position = end + (size & 1);
    }
    return true;
}
