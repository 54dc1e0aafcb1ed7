#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace
{
juce::File makeTemporarySibling (const juce::File& target)
{
    // Leading dot: hidden from file browsers; same folder: the rename below
    // stays on one file system and is therefore atomic.
    const auto name = "." + target.getFileName() + ".tmp-"
                      + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return target.getSiblingFile (name);
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

bool writeNewFile (const juce::File& file, const char* data, size_t size)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    // fsync before the rename: otherwise a power cut can leave the new name
    // pointing at a file whose data never reached the disk.
    const bool ok = writeAll (fd, data, size) && ::fsync (fd) == 0;
    return (::close (fd) == 0) && ok;
}
} // namespace

bool replaceFileContents (const juce::File& target, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    return replaceFileContents (target, utf8.getAddress(), text.getNumBytesAsUTF8());
}

bool replaceFileContents (const juce::File& target, const char* data, size_t size)
{
    const auto temporary = makeTemporarySibling (target);
    if (! writeNewFile (temporary, data, size))
    {
        temporary.deleteFile();
        return false;
    }

    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}
