/*
 * Checks countMidiFileEvents against JUCE's MidiFile reader on hand-built byte layouts, many of
 * them damaged: for each case, the count must equal the total number of events the framework reads
 * across all its tracks. header, chunk and track build the big-endian MIDI file structures,
 * frameworkCount reads the bytes with juce::MidiFile, and count calls the counter with a limit.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include "files/MidiEventCount.h"
#include "support/LargeNotesFiles.h"

namespace
{
std::string bytes (const char* text, std::size_t size) { return { text, size }; }

std::string header (int format, int tracks)
{
    // "MThd", a header length of 6, then 16-bit big-endian format and track count fields and a
    // two-byte division.
    return bytes ("MThd\0\0\0\x06", 8) + (char) 0 + (char) format + (char) (tracks >> 8) + (char) tracks + "\x01\xe0";
}

std::string chunk (const char* type, const std::string& body)
{
    const auto n = (unsigned) body.size();
    // Big-endian 32-bit length with no padding, unlike RIFF chunks.
    return std::string (type, 4) + (char) (n >> 24) + (char) (n >> 16) + (char) (n >> 8) + (char) n + body;
}

std::string track (const std::string& body) { return chunk ("MTrk", body); }

std::size_t frameworkCount (const std::string& file)
{
    // The stream reads the string's bytes in place without copying them, so file must outlive it,
    // which it does here.
    juce::MemoryInputStream stream (file.data(), file.size(), false);
    juce::MidiFile midi;
    // false stops the reader from adding matching note-offs, so the total counts only events that
    // are actually in the bytes.
    midi.readFrom (stream, false);
    std::size_t events = 0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        events += (std::size_t) midi.getTrack (t)->getNumEvents();
    return events;
}

// The default limit is far above every case, so only the last check reaches it.
std::size_t count (const std::string& file, std::size_t limit = 1000000)
{
    return countMidiFileEvents (reinterpret_cast<const std::uint8_t*> (file.data()), file.size(), limit);
}
} // namespace

// The count decides what is refused unread, so it must be the framework's
// own, event for event, however the bytes are laid out or damaged.
TEST (MidiEventCount, CountsWhatTheFrameworkReads)
{
    // Wraps one track body in a format-1, single-track header.
    const auto one = [] (const std::string& body) { return header (1, 1) + track (body); };
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        { "running status", largeNotesFiles::controllerMidi (40) },
        { "sysex to its end byte, then a note", one (bytes ("\0\xf0\x03\x43\x12\x00\xf7\0\x90\x3c\x40", 11)) },
        { "sysex ended by the next status byte", one (bytes ("\0\xf0\x05\x01\x02\x90\x3c\x40\0\x80\x3c\0", 12)) },
        { "sysex running to the end", one (bytes ("\0\xf0\x81\x01\x01\x02\x03", 7)) },
        { "sysex with a long length, then bytes", one (bytes ("\0\xf0\x81\x82\x03\x01\xf7\0\xff\x2f\0", 11)) },
        { "meta longer than the track", one (bytes ("\0\x90\x3c\x40\0\xff\x01\x7f\x41\x42", 10)) },
        { "meta cut after its type", one (bytes ("\0\x90\x3c\x40\0\xff\x01", 7)) },
        { "meta as the last byte", one (bytes ("\0\x90\x3c\x40\0\xff", 6)) },
        { "running status kept across a meta", one (bytes ("\0\x90\x3c\x40\0\xff\x2f\0\x01\x3e\x40\x01\x40\x40", 14)) },
        { "a data byte with no status first", one (bytes ("\0\x3c\x40\0\x90\x3c\x40", 7)) },
        { "running status after system common", one (bytes ("\0\xf2\x01\x02\0\xf1\x05\0\xf6\0\xf7\0\x3c\x40", 14)) },
        { "a delta time of five bytes", one (bytes ("\0\x90\x3c\x40\x81\x81\x81\x81\x01\x80\x3c\0", 12)) },
        { "a channel message cut short", one (bytes ("\0\x90\x3c\x40\0\xb0\x07", 7)) },
        { "a delta time and nothing after", one (bytes ("\0\x90\x3c\x40\x05", 5)) },
        { "other chunks count as tracks", header (1, 3) + chunk ("XFIH", "abc") + track (bytes ("\0\x90\x3c\x40", 4))
                                              + track (bytes ("\0\xc0\x05\0\x06", 5)) },
        { "fewer chunks than tracks", header (1, 3) + track (bytes ("\0\x90\x3c\x40", 4)) },
        { "a chunk longer than the file", header (1, 2) + track (bytes ("\0\x90\x3c\x40", 4))
                                               + bytes ("MTrk\0\0\x10\0\0\x90\x3c\x40", 12) },
        { "bytes after the last track", header (1, 1) + track (bytes ("\0\x90\x3c\x40", 4)) + "tail" },
        { "a RIFF wrapper", bytes ("RIFF\0\0\0\0RMIDdata\0\0\0\0", 20) + header (0, 1) + track (bytes ("\0\x90\x3c\x40", 4)) },
        { "format 0 with two tracks", header (0, 2) + track (bytes ("\0\x90\x3c\x40", 4)) + track (bytes ("\0\x90\x3c\x40", 4)) },
        { "format 3", header (3, 1) + track (bytes ("\0\x90\x3c\x40", 4)) },
        { "a header longer than the file", bytes ("MThd\0\0\x10\0\0\x01\0\x01\x01\xe0", 14) },
        { "more than 32767 tracks", header (1, 40000) + track (bytes ("\0\x90\x3c\x40", 4)) },
        { "no header", track (bytes ("\0\x90\x3c\x40", 4)) },
    };
    // The damaged cases check agreement with the framework, not a fixed number, so the counter
    // must match the framework's treatment of each kind of damage.
    for (const auto& c : cases)
        EXPECT_EQ (count (c.file), frameworkCount (c.file)) << c.name;

    const auto many = largeNotesFiles::controllerMidi (1000);
    // controllerMidi (1000) holds 1000 events, so a count of exactly 1000 shows nothing extra is
    // counted.
    ASSERT_EQ (count (many), 1000u);
    // With a limit of 10 the count stops at 11, the first count past the limit, so a caller can
    // tell the file is over the limit without counting the rest of it.
    EXPECT_EQ (count (many, 10), 11u) << "counting goes no further than past the limit";
}
