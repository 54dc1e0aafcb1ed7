/*
 * Counts the events in a Standard MIDI File by walking its bytes the way the file's reader takes
 * them, so the count can be checked before the file is read in full. readHeader gets past the MThd
 * header (also inside a RIFF wrapper) and returns the track count. Each MTrk chunk then goes to
 * countTrack, which reads a delta time and asks eventBytes how many bytes the event takes,
 * carrying the running status from one event to the next. Other chunks are skipped by their
 * length. Counting stops once more than limit events are seen, so the result is at most limit + 1.
 */
#include "files/MidiEventCount.h"

#include <algorithm>

namespace
{
// A cursor over the bytes. read takes width bytes big-endian (00 00 00 06 gives 6) and leaves the
// cursor unmoved when fewer remain.
struct Bytes
{
    const std::uint8_t* data;
    std::size_t remaining;

    bool read (std::uint32_t& value, std::size_t width)
    {
        if (remaining < width)
            return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | data[i];
        data += width;
        remaining -= width;
        return true;
    }
};

// Packs four characters big-endian, the same value read returns for a chunk id.
constexpr std::uint32_t tag (const char (&name)[5])
{
    return (std::uint32_t) (std::uint8_t) name[0] << 24 | (std::uint32_t) (std::uint8_t) name[1] << 16
         | (std::uint32_t) (std::uint8_t) name[2] << 8 | (std::uint32_t) (std::uint8_t) name[3];
}

struct VariableLength
{
    int value = 0;
    int bytesUsed = 0; // 0: no end within four bytes or the data
};

// At most four bytes, as the reader takes them.
VariableLength readVariableLength (const std::uint8_t* data, int available)
{
    std::uint32_t value = 0;
    const int limit = std::min (available, 4);
    for (int used = 0; used < limit; ++used)
    {
        // Each byte gives seven bits; the top bit says more follow. For example, 0x81 0x00 gives
        // (1 << 7) + 0 = 128 in two bytes.
        value = (value << 7) + (data[used] & 0x7fu);
        if ((data[used] & 0x80) == 0)
            return { (int) value, used + 1 };
    }
    return {};
}

int shortMessageLength (unsigned status)
{
    // The lengths include the status byte. 0xC0 and 0xD0 take 2 bytes and other channel messages
    // take 3. Among system statuses, 0xF2 takes 3, 0xF1 and 0xF3 take 2, and the rest take 1.
    if (status < 0xf0)
        return (status & 0xe0) == 0xc0 ? 2 : 3;
    return status == 0xf2 ? 3 : (status == 0xf1 || status == 0xf3) ? 2 : 1;
}

// The bytes the reader takes for the event at `src` (delta time already
// read); 0 or less where it stops reading the track.
int eventBytes (const std::uint8_t* src, int available, std::uint8_t lastStatus)
{
    unsigned status = *src;
    int used = 0;
    if (status < 0x80)
    {
        if (lastStatus < 0x80)
            return 0;
        status = lastStatus;
        // With running status, src already points at data. The -1 removes the status byte that the
        // lengths below count.
        used = -1;
    }
    else
    {
        --available;
        ++src;
    }

    if (status == 0xf0)
    {
        // An embedded length first (bytes up to the first below 0x80), then
        // data up to and including 0xf7, or up to any other status byte.
        const auto* d = src;
        bool lengthRead = false;
        for (; d < src + available; ++d)
        {
            if (*d >= 0x80)
            {
                if (*d == 0xf7)
                {
                    ++d;
                    break;
                }
                if (lengthRead)
                    break;
            }
            else
                lengthRead = true;
        }
        // The 1 counts the 0xf0 status byte that src has passed.
        return used + 1 + (int) (d - src);
    }

    if (status == 0xff)
    {
        const auto length = available > 1 ? readVariableLength (src + 1, available - 1) : VariableLength {};
        // The 2 is the 0xff byte and the type byte, so FF 51 03 followed by three bytes gives 6.
        // The result is capped at the bytes left from the status byte on.
        return used + std::min (available + 1, length.bytesUsed + 2 + length.value);
    }

    return used + std::min (shortMessageLength (status), available + 1);
}

std::size_t countTrack (const std::uint8_t* data, int size, std::size_t limit)
{
    std::size_t events = 0;
    std::uint8_t lastStatus = 0;
    // Allowing one event past limit lets the caller tell that the file is over it.
    while (size > 0 && events <= limit)
    {
        const auto delay = readVariableLength (data, size);
        if (delay.bytesUsed == 0)
            break;
        data += delay.bytesUsed;
        size -= delay.bytesUsed;
        if (size <= 0)
            break;

        const int used = eventBytes (data, size, lastStatus);
        if (used <= 0)
            break;
        // Only channel statuses become running status; system and meta events leave it as it was.
        if (*data >= 0x80 && (*data & 0xf0) != 0xf0)
            lastStatus = *data;
        data += used;
        size -= used;
        ++events;
    }
    return events;
}

// Past the header; false where the reader refuses the file before any track.
bool readHeader (Bytes& in, int& tracks)
{
    std::uint32_t chunk = 0;
    if (! in.read (chunk, 4))
        return false;
    if (chunk != tag ("MThd"))
    {
        // A RIFF wrapper: the header within the next eight words.
        if (chunk != tag ("RIFF"))
            return false;
        bool found = false;
        for (int i = 0; i < 8 && ! found; ++i)
        {
            if (! in.read (chunk, 4))
                return false;
            found = chunk == tag ("MThd");
        }
        if (! found)
            return false;
    }

    std::uint32_t length = 0, format = 0, count = 0, division = 0;
    if (! in.read (length, 4) || length > in.remaining || ! in.read (format, 2) || format > 2 || ! in.read (count, 2)
        || (format == 0 && count != 1) || ! in.read (division, 2))
        return false;
    // As a short, a count above 32767 turns negative, so no track is read.
    tracks = (short) count;
    return true;
}
} // namespace

std::size_t countMidiFileEvents (const std::uint8_t* data, std::size_t size, std::size_t limit)
{
    Bytes in { data, size };
    int tracks = 0;
    if (data == nullptr || ! readHeader (in, tracks))
        return 0;

    std::size_t events = 0;
    for (int track = 0; track < tracks && events <= limit; ++track)
    {
        std::uint32_t type = 0, length = 0;
        if (! in.read (type, 4) || ! in.read (length, 4) || in.remaining < length)
            break;
        if (type == tag ("MTrk"))
            events += countTrack (in.data, (int) length, limit - events);
        in.data += length;
        in.remaining -= length;
    }
    return events;
}
