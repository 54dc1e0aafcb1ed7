#include "platform/RegularFile.h"

#include <cerrno>
#include <limits>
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

// Reads to the end, but never more than one byte past the cap: a file that
// is longer than its size said stops there.
RegularFileRead readAll (int fd, size_t expected, size_t maxBytes, juce::MemoryBlock& into)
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
        const auto got = ::read (fd, static_cast<char*> (into.getData()) + total, into.getSize() - total);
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

class FileDescriptor
{
public:
    explicit FileDescriptor (int f) : fd (f) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    const int fd;

    JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
};
} // namespace

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

RegularFileRead readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& into)
{
    into.reset();
    const auto path = file.getFullPathName().toRawUTF8();

    // Looked at before opening: opening some devices already does something.
    struct stat before {};
    if (::stat (path, &before) != 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFileRead::missing : RegularFileRead::failed;
    if (const auto type = checkType (before, maxBytes); type != RegularFileRead::read)
        return type;

    const FileDescriptor opened (::open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (opened.fd < 0)
        return errno == ENOENT ? RegularFileRead::missing : RegularFileRead::failed;
    struct stat now {};
    if (::fstat (opened.fd, &now) != 0)
        return RegularFileRead::failed;
    if (const auto type = checkType (now, maxBytes); type != RegularFileRead::read)
        return type;

    const auto result = readAll (opened.fd, (size_t) now.st_size, maxBytes, into);
    if (result != RegularFileRead::read)
        into.reset();
    return result;
}

juce::String readRegularTextFile (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    // The decoder counts in int.
    const auto cap = juce::jmin (maxBytes, (size_t) std::numeric_limits<int>::max() - 1);
    if (readRegularFile (file, cap, bytes) != RegularFileRead::read)
        return {};
    return textFromOutside (bytes.getData(), bytes.getSize());
}
