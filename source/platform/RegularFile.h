#pragma once

#include <cstddef>

#include <juce_core/juce_core.h>

// What reading a file that comes from outside gave. Anything but `read`
// leaves the destination empty.
enum class RegularFileRead
{
    read,
    missing,    // nothing at the path
    notRegular, // a folder, FIFO, device or socket (after following links)
    tooLarge,   // more than the caller's cap
    failed      // no permission, an I/O error
};

// True for a regular file, after following links; false for a folder, a
// FIFO, a device, a socket or nothing at all. Only looks: it never opens.
bool isRegularFile (const juce::File& file);

// Reads `file` whole when it is a regular file, after following links, of
// at most `maxBytes`. A FIFO or a device reports a size of 0 and would block
// or never end, so the type is checked before the file is opened and again
// on the opened file (the path may change in between); opening never waits
// for a writer. A file that grows past the cap while it is read is refused.
RegularFileRead readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& into);

// The same, decoded by `textFromOutside` (UTF-8, or UTF-16 with a byte-order
// mark). Empty on any refusal.
juce::String readRegularTextFile (const juce::File& file, size_t maxBytes);
