#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// Files a person picks or drops, read only when they are regular files.
// A named pipe blocks the reader for ever and a device such as /dev/zero
// never ends, yet both report a size of 0: the kind is checked, on the
// opened file itself, before a byte is read.
namespace regularFile
{
// True for a regular file, after following links; false for a folder, a
// pipe, a device, a socket or a missing file.
bool isRegular (const juce::File& file);

enum class ReadResult
{
    read,
    notRegular,   // missing, a folder, a pipe, a device...
    tooLarge,     // more than the caller's limit
    unreadable    // could not be opened or read
};

// The whole file into `into` when it is a regular file of at most
// `maxBytes`. Opening never blocks, whatever the path names.
ReadResult load (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& into);
} // namespace regularFile
