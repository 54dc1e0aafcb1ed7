#pragma once

#include <cstddef>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

// Notes files at and past what Import and Merge take, made cheaply.
namespace largeNotesFiles
{
// A Standard MIDI File of one track at 480 ticks a quarter note holding
// `events` events (at least three): a note-on, controller changes under
// running status, three bytes each, and the note-off at the end.
inline std::string controllerMidi (std::size_t events)
{
    std::string track ("\x00\x90\x3c\x64\x00\xb0\x01\x00", 8);
    track.reserve (events * 3 + 8);
    for (std::size_t i = 3; i < events; ++i)
    {
        track += '\x01';
        track += '\x01';
        track += (char) (i & 0x7f);
    }
    track += std::string ("\x01\x80\x3c\x00", 4);

    std::string bytes ("MThd\0\0\0\x06\0\0\0\x01\x01\xe0MTrk", 18);
    const auto length = (unsigned) track.size();
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += (char) ((length >> shift) & 0xff);
    return bytes + track;
}

// A file of `size` zero bytes that takes no room on the disk.
inline bool makeSparse (const juce::File& file, juce::int64 size)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate (fd, (off_t) size) == 0;
    return ::close (fd) == 0 && sized;
}
} // namespace largeNotesFiles
