#include "platform/RegularFile.h"

#include <cerrno>
#include <limits>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/OutsideText.h"

namespace
{
RegularFileRead checkType (const struct stat& info, size_t maxBytes)
{
    if (! S_ISREG (info.st_mode))
        return RegularFileRead::notRegular;
    if (info.st_size < 0 || (unsigned long long) info.st_size > maxBytes)
        return RegularFileRead::tooLarge;
    return RegularFileRead::read;
}

// Reads from the start to the end, but never more than one byte past the
// cap: a file that is longer than its size said stops there. Reads by
// offset, so no stream over the same descriptor is moved.
RegularFileRead readAllAt (int fd, size_t expected, size_t maxBytes, juce::MemoryBlock& into)
{
    const size_t limit = maxBytes < std::numeric_limits<size_t>::max() ? maxBytes + 1 : maxBytes;
    into.setSize (juce::jmin (expected + 1, limit), false);
    size_t total = 0;
    for (;;)
    {
        if (total == into.getSize())
        {
            if (total >= limit)
                return RegularFileRead::tooLarge;
            into.setSize (juce::jmin (limit, juce::jmax ((size_t) 4096, total * 2)), false);
        }
        const auto got = ::pread (fd, static_cast<char*> (into.getData()) + total, into.getSize() - total, (off_t) total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return RegularFileRead::failed;
        if (got == 0)
            break;
        total += (size_t) got;
    }
    if (total > maxBytes)
        return RegularFileRead::tooLarge;
    into.setSize (total, false);
    return RegularFileRead::read;
}

// A regular file that someone has lent out (a file server holding a lease
// on it) opens only once the lease is given back; the non-blocking open
// refuses it instead. It is taken by its place alone, which never waits and
// opens no device, and, when that is a regular file, opened through that
// place: so the open waits as any open of a slow file does, but can never
// have become a pipe in between.
int openLent (const char* path)
{
    const int place = ::open (path, O_PATH | O_CLOEXEC);
    if (place < 0)
        return -1;
    struct stat info {};
    int fd = -1;
    if (::fstat (place, &info) == 0 && S_ISREG (info.st_mode))
    {
        const auto through = "/proc/self/fd/" + std::to_string (place);
        fd = ::open (through.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    else
    {
        errno = EINVAL;
    }
    const int openError = errno;
    ::close (place);
    errno = openError;
    return fd;
}

// A stream over a descriptor that others may read at the same time: it
// keeps its own position and ends at the length the file had when opened.
class DescriptorInputStream final : public juce::InputStream
{
public:
    DescriptorInputStream (std::shared_ptr<const void> owner, int descriptor, juce::int64 size)
        : keepOpen (std::move (owner)), fd (descriptor), length (size)
    {
    }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64) 0, length, newPosition);
        return true;
    }

    int read (void* destination, int maxBytes) override
    {
        const auto wanted = (size_t) juce::jlimit ((juce::int64) 0, length - position, (juce::int64) maxBytes);
        size_t total = 0;
        while (total < wanted)
        {
            const auto got = ::pread (fd, static_cast<char*> (destination) + total, wanted - total, (off_t) (position + (juce::int64) total));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            total += (size_t) got;
        }
        position += (juce::int64) total;
        return (int) total;
    }

private:
    const std::shared_ptr<const void> keepOpen;
    const int fd;
    const juce::int64 length;
    juce::int64 position = 0;
};
} // namespace

struct OpenedRegularFile::Descriptor
{
    explicit Descriptor (int f) : fd (f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    const int fd;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

OpenedRegularFile::OpenedRegularFile (const juce::File& file, size_t maxBytes, WhenLent whenLent) : cap (maxBytes)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
    {
        status = RegularFileRead::missing;
        return;
    }

    // Looked at before opening: opening some devices already does something.
    struct stat before {};
    if (::stat (path.toRawUTF8(), &before) != 0)
    {
        status = errno == ENOENT || errno == ENOTDIR ? RegularFileRead::missing : RegularFileRead::failed;
        return;
    }
    if (status = checkType (before, maxBytes); status != RegularFileRead::read)
        return;

    // Never waits for a writer, should the name have become a pipe since.
    auto opened = std::make_shared<const Descriptor> (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (opened->fd < 0 && (errno == EWOULDBLOCK || errno == EAGAIN) && whenLent == WhenLent::wait)
        opened = std::make_shared<const Descriptor> (openLent (path.toRawUTF8()));
    if (opened->fd < 0)
    {
        status = errno == ENOENT ? RegularFileRead::missing : RegularFileRead::failed;
        return;
    }
    // What counts is what was opened.
    struct stat now {};
    if (::fstat (opened->fd, &now) != 0)
    {
        status = RegularFileRead::failed;
        return;
    }
    if (status = checkType (now, maxBytes); status != RegularFileRead::read)
        return;

    descriptor = std::move (opened);
    size = (juce::int64) now.st_size;
}

std::unique_ptr<juce::InputStream> OpenedRegularFile::createInputStream() const
{
    if (! isOpen())
        return nullptr;
    return std::make_unique<DescriptorInputStream> (descriptor, descriptor->fd, size);
}

RegularFileRead OpenedRegularFile::readAll (juce::MemoryBlock& into) const
{
    into.reset();
    if (! isOpen())
        return status;
    const auto result = readAllAt (descriptor->fd, (size_t) size, cap, into);
    if (result != RegularFileRead::read)
        into.reset();
    return result;
}

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

RegularFileRead readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& into)
{
    return OpenedRegularFile (file, maxBytes, OpenedRegularFile::WhenLent::refuse).readAll (into);
}

juce::String readRegularTextFile (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    // The decoder counts in int.
    const auto cap = juce::jmin (maxBytes, (size_t) std::numeric_limits<int>::max() - 1);
    if (readRegularFile (file, cap, bytes) != RegularFileRead::read)
        return {};
    return documentFromOutside (bytes.getData(), bytes.getSize());
}
