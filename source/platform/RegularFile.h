#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>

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
// for a writer, nor for a file a file server has lent out (refused as
// `failed`: these reads run where a person waits). A file that grows past the
// cap while it is read is refused.
RegularFileRead readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& into);

// A file that comes from outside, opened once for reading when it is a
// regular file (after following links) of at most a cap. Everything read
// from it goes through that one descriptor, whose type was checked after it
// was opened: a name swapped for a pipe or a link to a device between a look
// and a read can neither block the reader nor feed it endless bytes.
class OpenedRegularFile
{
public:
    // What to do with a regular file that a file server has lent out: it
    // opens only once the lease is given back. A reader on its own thread
    // may wait, asking again every few tens of milliseconds, until it opens
    // or its stop request says to give up; one a person waits on refuses it
    // at once.
    enum class WhenLent
    {
        wait,
        refuse
    };

    // Asked while waiting for a lent file and before every read of a
    // stream: once true, the wait gives up and the streams end.
    using StopRequest = std::function<bool()>;

    explicit OpenedRegularFile (const juce::File& file,
                                size_t maxBytes = std::numeric_limits<size_t>::max(),
                                WhenLent whenLent = WhenLent::refuse,
                                StopRequest stopRequest = {});

    // `read` when open; otherwise why not.
    RegularFileRead getStatus() const noexcept { return status; }
    bool isOpen() const noexcept { return status == RegularFileRead::read; }
    // True when it did not open because it is lent out (status `failed`).
    bool wasLent() const noexcept { return lent; }
    // The size when it was opened; 0 when not open.
    juce::int64 getSize() const noexcept { return size; }

    // A stream of its own over the opened file, starting at the beginning,
    // that ends at the size the file had when it was opened, or for good at
    // the first read that finds less than that (the file was cut short
    // since: a decoder asking again would be told nothing for ever), or once
    // the stop request is true. Several may be read at once; each keeps the
    // file open as long as it lives. Null when not open.
    std::unique_ptr<juce::InputStream> createInputStream() const;

    // True once one of its streams found the file shorter than it was when
    // opened: what a decoder gave from then on is not the file's.
    bool wasCutShort() const noexcept;

    // The whole file into `into`, refused when it grew past the cap since it
    // was opened.
    RegularFileRead readAll (juce::MemoryBlock& into) const;

private:
    struct Descriptor;
    std::shared_ptr<const Descriptor> descriptor;
    StopRequest shouldStop;
    RegularFileRead status = RegularFileRead::failed;
    bool lent = false;
    juce::int64 size = 0;
    size_t cap = 0;
};

// Why a file a person picked was not read when a file server has lent it
// out (`OpenedRegularFile::wasLent`), in the one sentence every refusal of
// such a file says.
juce::String lentFileReason();

// The same, decoded by `documentFromOutside` (UTF-8, or UTF-16 with a byte-order
// mark). Empty on any refusal.
juce::String readRegularTextFile (const juce::File& file, size_t maxBytes);
