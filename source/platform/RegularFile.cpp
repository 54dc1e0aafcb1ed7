#include "platform/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <limits>
#include <thread>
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
// on it) refuses the non-blocking open, which yet asks the holder to give
// it back. Asking again now and then opens it as soon as that happened,
// and never sits in open(2), where no stop request could reach the waiter.
// The non-blocking open also never waits for a writer, should the name
// have become a pipe since it was looked at.
int openWithoutWaiting (const char* path)
{
    return ::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

bool isLentOut (int error)
{
    return error == EWOULDBLOCK || error == EAGAIN;
}

int openWhenGivenBack (const char* path, const OpenedRegularFile::StopRequest& shouldStop)
{
    constexpr auto askEvery = std::chrono::milliseconds (20);
    for (;;)
    {
        const int fd = openWithoutWaiting (path);
        if (fd >= 0 || ! isLentOut (errno))
            return fd;
        if (shouldStop && shouldStop())
        {
            errno = EWOULDBLOCK;
            return -1;
        }
        std::this_thread::sleep_for (askEvery);
    }
}

// A stream over a descriptor that others may read at the same time: it
// keeps its own position and ends at the length the file had when opened,
// or where a read first came back short.
class DescriptorInputStream final : public juce::InputStream
{
public:
    DescriptorInputStream (std::shared_ptr<const void> owner, int descriptor, std::atomic<bool>& cut, juce::int64 size,
                           OpenedRegularFile::StopRequest stopRequest)
        : keepOpen (std::move (owner)), fd (descriptor), cutShort (cut), length (size), shouldStop (std::move (stopRequest))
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
        if (wanted > 0 && shouldStop && shouldStop())
        {
            endHere();
            return 0;
        }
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
        // The file got shorter, or cannot be read: it ends here for good, as
        // a decoder that is told "nothing, but not the end" asks again for
        // ever.
        if (total < wanted)
        {
            cutShort.store (true);
            endHere();
        }
        return (int) total;
    }

private:
    void endHere() noexcept { length = position; }

    const std::shared_ptr<const void> keepOpen;
    const int fd;
    std::atomic<bool>& cutShort;
    juce::int64 length;
    juce::int64 position = 0;
    const OpenedRegularFile::StopRequest shouldStop;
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
    // Set by the first stream that found the file shorter than when opened.
    mutable std::atomic<bool> cutShort { false };

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

OpenedRegularFile::OpenedRegularFile (const juce::File& file, size_t maxBytes, WhenLent whenLent, StopRequest stopRequest)
    : shouldStop (std::move (stopRequest)), cap (maxBytes)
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

    const auto raw = path.toRawUTF8();
    const int fd = whenLent == WhenLent::wait ? openWhenGivenBack (raw, shouldStop) : openWithoutWaiting (raw);
    if (fd < 0)
    {
        const int openError = errno;
        lent = isLentOut (openError);
        status = openError == ENOENT ? RegularFileRead::missing : RegularFileRead::failed;
        return;
    }
    auto opened = std::make_shared<const Descriptor> (fd);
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
    return std::make_unique<DescriptorInputStream> (descriptor, descriptor->fd, descriptor->cutShort, size, shouldStop);
}

bool OpenedRegularFile::wasCutShort() const noexcept
{
    return descriptor != nullptr && descriptor->cutShort.load();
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

juce::String lentFileReason()
{
    return "Another program holds it for now (a file server has lent it out); try again later.";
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
