/*
 * Reads a whole file only after checking, on the opened descriptor, that it is a regular file
 * within the caller's size limit. load opens without blocking, checks the kind and size with
 * fstat, then reads exactly that many bytes through readAll. Descriptor closes the descriptor on
 * every return.
 */
#include "files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor on every way out.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
};

bool readAll (int fd, char* into, std::size_t count)
{
    while (count > 0)
    {
        const auto got = ::read (fd, into, count);
        // A read interrupted by a signal is retried, while zero bytes before count is reached
        // means the file ended early, which fails.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        count -= (std::size_t) got;
    }
    return true;
}
} // namespace

namespace regularFile
{
bool isRegular (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

ReadResult load (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& into)
{
    // Emptied first, so every failure leaves `into` empty.
    into.reset();
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return ReadResult::notRegular;

    // Without O_NONBLOCK, opening a pipe waits until a writer comes.
    Descriptor d { ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    struct stat info {};
    if (d.fd < 0)
        return isRegular (file) ? ReadResult::unreadable : ReadResult::notRegular;
    if (::fstat (d.fd, &info) != 0)
        return ReadResult::unreadable;
    // Checked on the descriptor rather than the path, so swapping the path after open cannot
    // change what is read.
    if (! S_ISREG (info.st_mode))
        return ReadResult::notRegular;
    if (info.st_size < 0 || info.st_size > maxBytes)
        return ReadResult::tooLarge;

    into.setSize ((std::size_t) info.st_size);
    if (! readAll (d.fd, static_cast<char*> (into.getData()), into.getSize()))
    {
        into.reset();
        return ReadResult::unreadable;
    }
    return ReadResult::read;
}
} // namespace regularFile
